#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes every file call of a load, a drop, a save, the exit backup and the settings file fail
once in turn, or kills the save at each of them, on the release programs through strace, and
checks what is left on disk after each run.

    file_call_loops.py failures|kills --cli QUILLANE_CLI --exit-files EXIT_FILES_RUN --tables MAKE_TABLES

failures: each call of the operation fails once with EIO, writes and syncs also with ENOSPC,
reads and writes also with EINTR (which must be retried, not reported). After each run every
file holds its old bytes or its new ones, the message is the one the program gives for that
error, and what the run left behind goes with the next run.
kills: the operation is killed (SIGKILL) at each of its file calls in turn; the files are then
old or new (for the exit backup: the previous backup complete in backup.str or backup.str.1),
and the next run writes the new bytes and leaves nothing behind.

strace counts the calls of each thread on its own, and an injection hits every thread's Nth
call: a call is taken only where no other thread makes as many calls of its kind. The calls
of a drop, which the command line reads on a second thread, are counted on the drop's files
alone (strace -P). Exit status 77 (skipped) when this machine does not allow tracing.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

CALLS = ["open", "openat", "read", "write", "fsync", "fdatasync", "rename", "renameat", "renameat2",
         "close", "fchown", "fsetxattr", "unlink", "unlinkat", "ftruncate", "mkdir", "mkdirat"]
# The errors each call is made to fail with.
ERRORS = {call: ["EIO"] for call in CALLS}
for call in ["write", "fsync", "fdatasync"]:
    ERRORS[call].append("ENOSPC")
for call in ["read", "write"]:
    ERRORS[call].append("EINTR")

# What the program reports for an error: its file message, or its system text after an open.
MESSAGES = {
    "EIO": ["I/O エラー (5)", "入出力エラーが発生しました."],
    "ENOSPC": ["I/O エラー (28)", "ディスクに十分な空き領域がありません."],
}
LEFTOVER = "~quillane-"


class Operation:
    """One operation on the files of a work folder: how to lay out its old files, its command,
    the files it writes, those it may leave missing after a failure, those it writes a line at
    a time, which paths (if any) strace counts calls on, the messages it may give besides
    the error's own, a rule of its own, what the next start does with its files, and whether
    it is a save that the kill loop kills."""

    def __init__(self, name, layout, command, written=(), may_vanish=(), lines_kept=(), counted_paths=(),
                 extra_messages=(), check=None, next_start=None, killed=False):
        self.name = name
        self.killed = killed
        self.layout = layout
        self.command = command
        self.next_start = next_start
        self.written = list(written)
        self.may_vanish = set(may_vanish)
        self.lines_kept = list(lines_kept)
        self.counted_paths = counted_paths
        self.extra_messages = list(extra_messages)
        self.check = check


def snapshot(folder):
    """Every file under the folder (inputs and outputs alike), by its path there."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as stream:
                files[os.path.relpath(path, folder)] = stream.read()
    return files


def leftovers(files):
    return sorted(name for name in files if LEFTOVER in name)


def strace_command(options, filters):
    """strace on a command and its threads, its report to /dev/null unless the options give a file."""
    report = [] if "-o" in options else ["-o", "/dev/null"]
    return ["strace", "-f", "-qq"] + report + [arg for path in filters for arg in ("-P", path)] + options


class Loop:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.data = os.path.join(work, "data")
        self.folder = os.path.join(work, "w")
        self.faults = []
        self.runs = 0
        self.skipped = 0

    def run(self, operation, strace_options=None):
        """Lays out the operation's old files, runs it (under strace with these options) and
        returns its exit status, stderr and the files it left."""
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        operation.layout(self)
        command = operation.command(self)
        if strace_options is not None:
            command = strace_command(strace_options, [os.path.join(self.folder, path)
                                                      for path in operation.counted_paths]) + ["--"] + command
        with open(os.path.join(self.work, "stdout"), "wb") as out, open(os.path.join(self.work, "stderr"), "wb") as err:
            status = subprocess.run(command, stdout=out, stderr=err, cwd=self.work, check=False).returncode
        with open(os.path.join(self.work, "stdout"), "rb") as out, open(os.path.join(self.work, "stderr"), "rb") as err:
            return status, out.read(), err.read().decode(errors="replace"), snapshot(self.folder)

    def rerun(self, command):
        """A command run on what the last run left."""
        with open(os.path.join(self.work, "stdout"), "wb") as out, open(os.path.join(self.work, "stderr"), "wb") as err:
            status = subprocess.run(command, stdout=out, stderr=err, cwd=self.work, check=False).returncode
        return status, snapshot(self.folder)

    def targets(self, operation):
        """(call, N) for each call of the operation on the work folder's files or its standard
        output that strace can make fail alone: the Nth of its kind in its thread, where no
        other thread makes N."""
        log = os.path.join(self.work, "trace")
        self.run(operation, ["-y", "-o", log, "-e", "trace=" + ",".join(CALLS)])
        counts = {}
        ours = []
        with open(log, encoding="utf-8", errors="replace") as stream:
            for line in stream:
                match = re.match(r"(\d+)\s+(\w+)\((.*)", line)
                if match is None or match.group(2) not in CALLS:
                    continue
                thread, call, rest = match.groups()
                number = counts.setdefault((thread, call), 0) + 1
                counts[(thread, call)] = number
                arguments = rest.split(") = ")[0]
                if self.folder in arguments or os.path.join(self.work, "stdout") in arguments:
                    ours.append((call, number, thread))
        chosen = []
        first_thread = next(iter(counts))[0]
        for call, number, thread in ours:
            if not operation.counted_paths and thread != first_thread:
                continue  # a drop's call, counted on the drop's files alone
            if any(count >= number for (other, kind), count in counts.items() if kind == call and other != thread):
                self.skipped += 1
                continue
            chosen.append((call, number))
        return chosen

    def fault(self, operation, what, text):
        self.faults.append(f"{operation.name}: {what}: {text}")

    def check_files(self, operation, what, files, old, new, finished):
        """Each file holds its old bytes or its new ones (only the new ones after a run that
        ended well), and the operation's own rule holds."""
        for name in sorted(set(old) | set(new)):
            if LEFTOVER in name or name in operation.lines_kept:
                continue
            wanted = ([] if finished else [old.get(name)]) + [new.get(name)]
            if name in operation.may_vanish and not finished:
                wanted.append(None)
            if files.get(name) not in wanted:
                state = "missing" if name not in files else f"{len(files[name])} bytes, neither old nor new"
                self.fault(operation, what, f"{name} {state}")
        for name in operation.lines_kept:
            problem = mixed_lines(files.get(name), old.get(name), new.get(name))
            if problem:
                self.fault(operation, what, f"{name} {problem}")
        if operation.check is not None:
            problem = operation.check(self, files, old, new)
            if problem:
                self.fault(operation, what, problem)

    def check_next_run(self, operation, what, new):
        """What a run left behind goes with the next run, which writes the new bytes."""
        status, files = self.rerun(operation.command(self))
        if status != 0:
            self.fault(operation, what, f"the next run ended with {status}")
        elif leftovers(files):
            self.fault(operation, what, f"the next run left {leftovers(files)}")
        else:
            for name in operation.written:
                if files.get(name) != new.get(name):
                    self.fault(operation, what, f"after the next run {name} is not new")

    def clean_run(self, operation):
        """The operation's output and its files before and after a run without faults."""
        status, out, err, new = self.run(operation)
        if status != 0:
            sys.exit(f"{operation.name}: the run without faults failed ({status}): {err}")
        shutil.rmtree(self.folder)
        os.makedirs(self.folder)
        operation.layout(self)
        return out, snapshot(self.folder), new

    def failures(self, operation):
        clean_out, old, new = self.clean_run(operation)
        for call, number in self.targets(operation):
            for error in ERRORS[call]:
                what = f"{call} #{number} {error}"
                status, out, err, files = self.run(
                    operation, ["-e", "trace=" + call, "-e", f"inject={call}:error={error}:when={number}"])
                self.runs += 1
                if self.args.verbose:
                    print(f"  {what}: exit {status} {err.strip()}")
                if status == 0:
                    if out != clean_out:
                        self.fault(operation, what, "exit 0 with other output")
                    self.check_files(operation, what, files, old, new, finished=True)
                elif error == "EINTR":
                    self.fault(operation, what, f"not retried: exit {status}, {err.strip()}")
                    continue
                elif status != 1:
                    self.fault(operation, what, f"exit {status}, {err.strip()[-200:]}")
                else:
                    message = err.strip()
                    accepted = MESSAGES[error] + operation.extra_messages
                    if call in ("mkdir", "mkdirat"):
                        # A folder that could not be made at the start is not reported there: the
                        # write at the end finds it missing.
                        accepted.append("ファイルが見つかりません.")
                    if "\n" in message or not any(message.endswith(text) for text in accepted):
                        self.fault(operation, what, f"message {message!r}")
                    self.check_files(operation, what, files, old, new, finished=False)
                if leftovers(files):
                    self.check_next_run(operation, what, new)

    def kills(self, operation):
        _, old, new = self.clean_run(operation)
        for call, number in self.targets(operation):
            what = f"killed at {call} #{number}"
            status, _, err, files = self.run(
                operation, ["-e", "trace=" + call, "-e", f"inject={call}:signal=KILL:when={number}"])
            self.runs += 1
            if status != -9:
                self.fault(operation, what, f"not killed: exit {status}, {err.strip()[-200:]}")
                continue
            if operation.next_start is not None:
                status, files = self.rerun(operation.next_start(self))
                if status != 0:
                    self.fault(operation, what, f"the next start ended with {status}")
            self.check_files(operation, what, files, old, new, finished=False)
            self.check_next_run(operation, what, new)


def mixed_lines(text, old, new):
    """A settings file is written once for each value, each time whole: between the old file
    and the new one it may hold some values new, others old, but every line whole."""
    if text is None or text in (old, new):
        return None
    lines = text.split(b"\r\n")
    known = set((old or b"").split(b"\r\n")) | set((new or b"").split(b"\r\n"))
    if not text.endswith(b"\r\n") or not set(lines) <= known:
        return f"holds lines of neither the old file nor the new one: {text!r}"
    return None


def copy_in(loop, source, target):
    shutil.copyfile(os.path.join(loop.data, source), os.path.join(loop.folder, target))


def table_and_old_output(loop):
    """The table, and an output longer than the one the run writes (a save that stops before
    cutting it to size leaves a mix)."""
    copy_in(loop, "base_10000_ja.str", "table.str")
    with open(os.path.join(loop.folder, "out.str"), "wb") as out:
        for name in ["drop_10000_ja.str", "base_10000_ja.str"]:
            with open(os.path.join(loop.data, name), "rb") as source:
                out.write(source.read())


def output_of_another_owner(loop):
    """An output that the new file takes an owner (as root) and an extended attribute from."""
    table_and_old_output(loop)
    output = os.path.join(loop.folder, "out.str")
    try:
        if os.geteuid() == 0:
            os.chown(output, 65534, 65534)
        os.setxattr(output, "user.origin", b"kept")
    except OSError:
        pass  # a file system without user attributes: the save makes no such calls


def hard_linked_output(loop):
    table_and_old_output(loop)
    os.link(os.path.join(loop.folder, "out.str"), os.path.join(loop.folder, "out.link"))


def still_linked(loop, files, old, new):
    first = os.stat(os.path.join(loop.folder, "out.str"))
    second = os.stat(os.path.join(loop.folder, "out.link"))
    return None if first.st_ino == second.st_ino else "out.str and out.link are no longer one file"


def drop_files(loop):
    table_and_old_output(loop)
    copy_in(loop, "drop_10000_ja.str", "drop.str")
    copy_in(loop, "pairs_1000_ja.csv", "pairs.csv")


def earlier_exit_files(loop):
    copy_in(loop, "base_10000_ja.str", "table.str")
    os.makedirs(os.path.join(loop.folder, "state"))
    os.makedirs(os.path.join(loop.folder, "config"))
    copy_in(loop, "drop_10000_ja.str", "state/backup.str")
    copy_in(loop, "pairs_1000_ja.csv", "state/backup.str.1")
    with open(os.path.join(loop.folder, "config", "quillane.ini"), "w", encoding="utf-8") as stream:
        stream.write("[File Section]\r\nLast Openfile=/old/open.str\r\nLast Savefile=/old/save.str\r\n")


def previous_backup_kept(loop, files, old, new):
    """The backup before the run is complete in backup.str or backup.str.1, and a backup.str
    that exists is complete."""
    previous = old.get("state/backup.str")
    if previous is not None and previous not in (files.get("state/backup.str"), files.get("state/backup.str.1")):
        return "the previous backup is in neither backup.str nor backup.str.1"
    if "state/backup.str" in files and files["state/backup.str"] not in (previous, new["state/backup.str"]):
        return "backup.str is incomplete"
    return None


def cli_operations(loop):
    cli = loop.args.cli
    folder = loop.folder

    def at(name):
        return os.path.join(folder, name)

    save = [cli, "load", at("table.str"), "-o", at("out.str")]
    load_output = [cli, "load", at("out.str")]
    merge = [cli, "merge", at("table.str"), at("drop.str"), at("pairs.csv"), "-o", at("out.str")]
    return [
        Operation("load", lambda loop: copy_in(loop, "base_10000_ja.str", "table.str"),
                  lambda loop: [cli, "load", at("table.str")]),
        Operation("rename save", output_of_another_owner, lambda loop: save, written=["out.str"],
                  next_start=lambda loop: load_output, killed=True),
        Operation("in-place save of a hard-linked file", hard_linked_output, lambda loop: save,
                  written=["out.str", "out.link"], check=still_linked, next_start=lambda loop: load_output,
                  killed=True),
        Operation("drop (the table and the output)", drop_files, lambda loop: merge, written=["out.str"]),
        # The drop is read on a second thread: its calls are counted on its files alone.
        Operation("drop (the dropped files)", drop_files, lambda loop: merge, written=["out.str"],
                  counted_paths=["drop.str", "pairs.csv"]),
    ]


def exit_operations(loop):
    run = [loop.args.exit_files, loop.folder, os.path.join(loop.folder, "table.str")]
    written = ["state/backup.str", "config/quillane.ini"]
    # The settings file reports its own message.
    extra_messages = [os.path.join(loop.folder, "config", "quillane.ini") + " に書き込めません."]
    return [
        Operation("exit files, the first", lambda loop: copy_in(loop, "base_10000_ja.str", "table.str"),
                  lambda loop: run, written=written, may_vanish=["state/backup.str", "config/quillane.ini"],
                  lines_kept=["config/quillane.ini"], extra_messages=extra_messages, killed=True),
        Operation("exit files, with backup.str.1", earlier_exit_files, lambda loop: run, written=written,
                  may_vanish=["state/backup.str"], lines_kept=["config/quillane.ini"],
                  extra_messages=extra_messages, check=previous_backup_kept, killed=True),
    ]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("loop", choices=["failures", "kills"])
    parser.add_argument("--cli", required=True)
    parser.add_argument("--exit-files", required=True)
    parser.add_argument("--tables", required=True, help="bench/make_tables.py")
    parser.add_argument("--verbose", action="store_true", help="print each run's exit status and message")
    parser.add_argument("--only", help="run only the operations whose name holds this text")
    args = parser.parse_args()

    if shutil.which("strace") is None or subprocess.run(["strace", "-o", "/dev/null", "true"],
                                                        capture_output=True, check=False).returncode != 0:
        print("SKIPPED: strace is missing or this machine does not allow tracing (ptrace)")
        return 77

    with tempfile.TemporaryDirectory(prefix="quillane-file-calls-") as work:
        loop = Loop(args, work)
        subprocess.run([sys.executable, args.tables, "--out", loop.data, "--sizes", "10000", "--flavours", "ja"],
                       check=True, stdout=subprocess.DEVNULL)
        operations = cli_operations(loop) + exit_operations(loop)
        if args.loop == "kills":
            operations = [operation for operation in operations if operation.killed]
        for operation in operations:
            if args.only and args.only not in operation.name:
                continue
            runs, faults = loop.runs, len(loop.faults)
            getattr(loop, args.loop)(operation)
            print(f"{operation.name}: {loop.runs - runs} runs, {len(loop.faults) - faults} faults", flush=True)
        print(f"{loop.runs} runs, {loop.skipped} calls left out (another thread makes as many), "
              f"{len(loop.faults)} faults")
        for fault in loop.faults:
            print(fault)
        return 1 if loop.faults else 0


if __name__ == "__main__":
    sys.exit(main())
