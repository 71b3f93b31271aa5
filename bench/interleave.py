#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs two or more variants of one measurement in turn and reports each one's min / median / max.

On a shared machine the load changes from minute to minute, so variants measured one after the
other compare the load rather than the code. Here every round runs each variant once, in an
order that alternates from round to round, and only figures of one run of this script are
compared.

  bench/interleave.py benchmark [--rounds N] [--filter REGEX] NAME BUILD...
      runs BUILD/bench/NAME (a Google Benchmark executable) of each build folder; reports the
      CPU and real time of every benchmark it runs
  bench/interleave.py command [--rounds N] COMMAND...
      runs each shell command (output discarded); reports its wall time and the CPU time of
      its process and children

A variant is named by its build folder or its command; --label A=... names it shorter.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time


def runOrder(count, round):
    """Every variant once; the order reversed on every other round."""
    order = list(range(count))
    return order if round % 2 == 0 else order[::-1]


def runBenchmark(executable, pattern):
    """{benchmark name: (cpu ms, real ms)} of one run."""
    output = subprocess.run([executable, "--benchmark_filter=" + pattern, "--benchmark_format=json"],
                            check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    toMs = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    times = {}
    for result in json.loads(output)["benchmarks"]:
        if result.get("run_type") == "aggregate" or "error_occurred" in result:
            continue
        scale = toMs[result["time_unit"]]
        times[result["name"]] = (result["cpu_time"] * scale, result["real_time"] * scale)
    return times


def runCommand(command):
    """(cpu ms, wall ms) of one run of a shell command, its children included."""
    start = time.perf_counter()
    process = subprocess.Popen(command, shell=True, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = (time.perf_counter() - start) * 1e3
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("interleave: failed: " + command)
    return ((usage.ru_utime + usage.ru_stime) * 1e3, wall)


def summary(values):
    return "%9.2f / %9.2f / %9.2f" % (min(values), statistics.median(values), max(values))


def report(labels, samples, secondName):
    """samples[variant][measurement] = [(cpu, second), ...]"""
    width = max(len(label) for label in labels)
    for measurement in samples[0]:
        print(measurement)
        base = None
        for label, variant in zip(labels, samples):
            runs = variant.get(measurement, [])
            if not runs:
                continue
            cpu = [run[0] for run in runs]
            other = [run[1] for run in runs]
            median = statistics.median(cpu)
            base = base or median
            print("  %-*s  cpu ms min / median / max %s   %s ms %s   median %.2fx the first" %
                  (width, label, summary(cpu), secondName, summary(other), median / base))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("kind", choices=["benchmark", "command"])
    parser.add_argument("--rounds", type=int, default=10)
    parser.add_argument("--filter", default=".", help="benchmark filter (regular expression)")
    parser.add_argument("--label", action="append", default=[], help="LABEL=VARIANT, a shorter name")
    parser.add_argument("variants", nargs="+", help="NAME BUILD... or COMMAND...")
    args = parser.parse_args()

    if args.kind == "benchmark":
        if len(args.variants) < 2:
            parser.error("a benchmark name and at least one build folder")
        name, variants = args.variants[0], args.variants[1:]
        run = lambda build: runBenchmark(os.path.join(build, "bench", name), args.filter)
    else:
        variants = args.variants
        run = lambda command: {"command": runCommand(command)}
    short = dict(label.split("=", 1)[::-1] for label in args.label)
    labels = [short.get(variant, variant) for variant in variants]

    samples = [{} for _ in variants]
    for round in range(args.rounds):
        for index in runOrder(len(variants), round):
            for measurement, times in run(variants[index]).items():
                samples[index].setdefault(measurement, []).append(times)
        print("round %d of %d done" % (round + 1, args.rounds), file=sys.stderr)
    report(labels, samples, "real" if args.kind == "benchmark" else "wall")


if __name__ == "__main__":
    main()
