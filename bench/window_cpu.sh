#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The CPU the real window spends on a load and on a merge, measured from outside in a private X
# server, next to quillane-cli doing the same, in interleaved rounds.
#
#   bench/window_cpu.sh [ROUNDS=3]
#
# The window loads the table, loads it again over itself (after a command, with the old rows
# alive until the new ones are read) and merges. Each step counts the user and system CPU of the
# whole process (/proc/PID/stat, which keeps the time of threads that have ended, such as the
# open dialog's) from the moment the open dialog is confirmed, or just before the drop is made,
# until the window has been idle for IDLE_MS. The command line: the CPU of `quillane-cli load
# TABLE` and of `quillane-cli merge TABLE DROP PAIRS` (whole processes); the merge's own share is
# the merge less the load. Each step also gives its minor page faults: the fresh pages the kernel
# zeroed for it (a huge page counts once), and the pages of files already in memory that it
# mapped.
#
# Every measured step starts after a pause of SETTLE seconds. On a virtual machine whose host
# takes back the guest's free memory (free page reporting), pages freed a moment ago are still
# backed and cost a fraction of pages that have been free for longer, which the host must back
# again as they are zeroed. Without the pause (SETTLE=0) the command line's load, which follows
# the window's exit, runs on the pages the window has just freed, and the window's load on
# older ones: the window seems to zero several times the pages for the same number of faults.
#
# The last lines give each figure's min / median / max over the rounds, and the window's median
# over the command line's.
#
# Environment: BUILD (default build), DATA (/tmp/qdata: base_1000000_ja.str, drop_1000000_ja.str,
# pairs_1000_ja.csv from bench/make_tables.py), GUI_TOOLS (the X session tools: xvfb-session.sh, probe.sh,
# xdnd_drop.py; default ../shared/gui beside the source folder), IDLE_MS (default 500), SETTLE
# (seconds, default 5).
# A11Y=1 runs the window with the accessibility bus, as desktops with assistive technology do.
# PERF=1 also records each measured step with `perf record -g` into
# perf-{window,cli}-{load,merge}-N.data and perf-window-load-again-N.data in the current folder
# (the window's steps by attaching to it once it waits).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
build=$(cd "${BUILD:-$root/build}" && pwd)
data=${DATA:-/tmp/qdata}
gui=${GUI_TOOLS:-$root/../shared/gui}
table=$data/base_1000000_ja.str
drop=$data/drop_1000000_ja.str
pairs=$data/pairs_1000_ja.csv

for needed in "$table" "$drop" "$pairs" "$build/ui/quillane" "$build/cli/quillane-cli" "$gui/xvfb-session.sh"; do
    [[ -e $needed ]] || { echo "window_cpu: $needed is missing" >&2; exit 2; }
done

if [[ -z ${XVFB_SESSION_DISPLAY:-} ]]; then
    export LANG=ja_JP.UTF-8 BUILD="$build" DATA="$data" GUI_TOOLS="$gui"
    a11y=()
    [[ ${A11Y:-0} == 1 ]] && a11y=(--a11y)
    exec "$gui/xvfb-session.sh" "${a11y[@]}" -- "$0" "$@"
fi

# The window writes its settings and exit backup beside the program: a copy of its own.
folder=$(mktemp -d /tmp/window-cpu.XXXXXX)
trap 'rm -rf "$folder"' EXIT
cp "$build/ui/quillane" "$folder/"
. "$gui/probe.sh"

ticks_per_second=$(getconf CLK_TCK)

# "USER SYSTEM FAULTS" of the process so far: CPU in clock ticks, all its threads, ended ones
# too, and minor page faults. The fields are counted after the command name.
process_usage() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12, $13, $8 }'; }

# Waits until the process has used no clock tick of CPU in IDLE_MS; prints its usage then.
wait_idle() {
    local before after
    before=$(process_usage "$1")
    while sleep "$(awk "BEGIN { print ${IDLE_MS:-500} / 1000 }")"; do
        after=$(process_usage "$1")
        [[ ${after% *} == "${before% *}" ]] && break
        before=$after
    done
    echo "$before"
}

settle() { sleep "${SETTLE:-5}"; }

rss_mb() { awk '/^VmRSS/ { printf "%d", $2 / 1024 }' "/proc/$1/status"; }

# "CPU USER SYSTEM FAULTS" in seconds between two process_usage lines.
usage_between() {
    awk -v tps="$ticks_per_second" -v from="$1" -v to="$2" 'BEGIN {
        split(from, a); split(to, b)
        user = (b[1] - a[1]) / tps; kernel = (b[2] - a[2]) / tps
        printf "%.2f %.2f %.2f %d\n", user + kernel, user, kernel, b[3] - a[3] }'
}

# "CPU USER SYSTEM FAULTS PEAK_MB" of a command's process, after the pause. It is spawned
# without a fork: the copy-on-write faults of a forked Python would count as the command's.
cli_usage() {
    settle
    python3 -c 'import os, sys
pid = os.posix_spawn(sys.argv[1], sys.argv[1:], os.environ,
                     file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
_, status, u = os.wait4(pid, 0)
if os.waitstatus_to_exitcode(status) != 0:
    sys.exit("window_cpu: failed: " + " ".join(sys.argv[1:]))
print(f"{u.ru_utime + u.ru_stime:.2f} {u.ru_utime:.2f} {u.ru_stime:.2f} {u.ru_minflt} {u.ru_maxrss // 1024}")' "$@"
}

# "NAME CPU USER SYSTEM FAULTS" lines of every round, for the summary.
figures=$folder/figures
record() { echo "$*" >>"$figures"; }
describe() { echo "$1 s (user $2, system $3, $4 faults)"; }

# With PERF=1: records the process PID into perf-NAME.data until perf_stop.
perf_start() {
    [[ ${PERF:-0} == 1 ]] || return 0
    perf record -q -g -p "$1" -o "perf-$2.data" >/dev/null 2>&1 &
    perf_pid=$!
    sleep 1
}
perf_stop() {
    [[ ${PERF:-0} == 1 ]] || return 0
    kill -INT "$perf_pid"
    wait "$perf_pid" || true
}
perf_cli() {
    local name=$1
    shift
    if [[ ${PERF:-0} == 1 ]]; then
        perf record -q -g -o "perf-$name.data" -- "$@" >/dev/null 2>&1
    fi
}

# Loads the table through the open dialog, typed and confirmed; prints the usage between the
# confirmation and the end of the load.
window_load() {
    local pid=$1 w=$2 name=$3 dialog start loaded
    probe_menu "$w" 30 10 1
    dialog=$(probe_wait_window 'ファイルの読込' 20)
    probe_focus "$dialog" || true
    probe_type "$table"
    settle
    perf_start "$pid" "$name"
    start=$(wait_idle "$pid")
    xdotool key Return
    probe_wait_gone "$dialog" 2 2>/dev/null || xdotool key Return  # a completer took the first
    loaded=$(wait_idle "$pid")
    perf_stop
    usage_between "$start" "$loaded"
}

window_run() {
    local round=$1 pid w dropping merged rss_start rss_loaded load again merge
    "$folder/quillane" >/dev/null 2>&1 &
    w=$(probe_wait_window 'Quillane v2.0' 30)
    pid=$(xdotool getwindowpid "$w")
    wait_idle "$pid" >/dev/null
    rss_start=$(rss_mb "$pid")
    read -r -a load < <(window_load "$pid" "$w" "window-load-$round")
    rss_loaded=$(rss_mb "$pid")
    read -r -a again < <(window_load "$pid" "$w" "window-load-again-$round")
    settle
    perf_start "$pid" "window-merge-$round"
    dropping=$(wait_idle "$pid")
    "$gui/xdnd_drop.py" --window "$w" --pos 300,300 "$drop" "$pairs" >/dev/null
    merged=$(wait_idle "$pid")
    perf_stop
    read -r -a merge < <(usage_between "$dropping" "$merged")
    record window-load "${load[@]}"
    record window-load-again "${again[@]}"
    record window-merge "${merge[@]}"
    echo "window load $(describe "${load[@]}"); again $(describe "${again[@]}"); merge $(describe "${merge[@]}")"
    echo "       resident ${rss_start} MB at the start, ${rss_loaded} after the load, $(rss_mb "$pid") after the merge"
    kill -TERM "$pid"
    wait || true
}

cli_run() {
    local round=$1 load merge own
    read -r -a load < <(cli_usage "$build/cli/quillane-cli" load "$table")
    read -r -a merge < <(cli_usage "$build/cli/quillane-cli" merge "$table" "$drop" "$pairs")
    perf_cli "cli-load-$round" "$build/cli/quillane-cli" load "$table"
    perf_cli "cli-merge-$round" "$build/cli/quillane-cli" merge "$table" "$drop" "$pairs"
    read -r -a own < <(awk -v l="${load[*]}" -v m="${merge[*]}" 'BEGIN {
        split(l, a); split(m, b)
        printf "%.2f %.2f %.2f %d\n", b[1] - a[1], b[2] - a[2], b[3] - a[3], b[4] - a[4] }')
    record cli-load "${load[@]:0:4}"
    record cli-merge "${own[@]}"
    echo "cli    load $(describe "${load[@]:0:4}"); merge $(describe "${own[@]}")"
    echo "       whole merge command ${merge[0]} s; peak resident ${load[4]} MB, ${merge[4]} MB"
}

for round in $(seq "$rounds"); do
    window_run "$round"
    cli_run "$round"
done

python3 - "$figures" <<'EOF'
import statistics, sys
figures = {}
for line in open(sys.argv[1]):
    name, *values = line.split()
    figures.setdefault(name, []).append([float(v) for v in values])
for name, rows in figures.items():
    columns = list(zip(*rows))
    spread = ["%s %.2f / %.2f / %.2f" % (label, min(c), statistics.median(c), max(c))
              for label, c in zip(("cpu", "user", "system"), columns)]
    print("%-12s %s (min / median / max of %d rounds); median faults %d"
          % (name, "; ".join(spread), len(rows), statistics.median(columns[3])))
for step in ("load", "merge"):
    window = statistics.median(r[0] for r in figures["window-" + step])
    cli = statistics.median(r[0] for r in figures["cli-" + step])
    print("window / cli %s: %.2f" % (step, window / cli if cli else float("nan")))
EOF
