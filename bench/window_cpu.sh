#!/usr/bin/env bash
# The CPU the real window spends on a load and on a merge, measured from outside in a private X
# server, next to quillane-cli doing the same, in interleaved rounds.
#
#   bench/window_cpu.sh [ROUNDS=3]
#
# The window: the CPU of all its threads (/proc/PID/task/*/schedstat) from the moment the open
# dialog is confirmed, or just before the drop is made, until the window has been idle for
# IDLE_MS. The command line: the CPU of `quillane-cli load TABLE` and of `quillane-cli merge
# TABLE DROP PAIRS` (whole processes); the merge's own share is the merge less the load.
#
# Environment: BUILD (default build), DATA (/tmp/qdata: base_1000000_ja.str, drop_1000000_ja.str,
# pairs_1000_ja.csv from bench/make_tables.py), GUI_TOOLS (the X session tools: xvfb-session.sh, probe.sh,
# xdnd_drop.py; default ../shared/gui beside the source folder), IDLE_MS (default 500).
# A11Y=1 runs the window with the accessibility bus, as desktops with assistive technology do.
# PERF=1 also records each measured step with `perf record -g` into perf-{window,cli}-{load,merge}-N.data
# in the current folder (the window's steps by attaching to it once it waits).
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

# Nanoseconds on the CPU, all threads of the process.
cpu_ns() {
    local total=0 ns rest
    for stat in /proc/"$1"/task/*/schedstat; do
        read -r ns rest <"$stat" 2>/dev/null || continue
        total=$((total + ns))
    done
    echo "$total"
}

# Waits until the process has used less than 2 ms of CPU in IDLE_MS; prints its CPU then.
wait_idle() {
    local before after
    before=$(cpu_ns "$1")
    while sleep "$(awk "BEGIN { print ${IDLE_MS:-500} / 1000 }")"; do
        after=$(cpu_ns "$1")
        ((after - before < 2000000)) && break
        before=$after
    done
    echo "$before"
}

rss_mb() { awk '/^VmRSS/ { printf "%d", $2 / 1024 }' "/proc/$1/status"; }

seconds() { awk "BEGIN { printf \"%.3f\", $1 / 1e9 }"; }

# The CPU of a command's process and its children in seconds, and its peak resident MB.
cli_cpu() {
    python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
u = resource.getrusage(resource.RUSAGE_CHILDREN)
print(f"{u.ru_utime + u.ru_stime:.3f} {u.ru_maxrss // 1024}")' "$@"
}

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

window_run() {
    local round=$1 pid w dialog start loaded merged rss_start rss_loaded
    "$folder/quillane" >/dev/null 2>&1 &
    w=$(probe_wait_window 'Quillane v2.0' 30)
    pid=$(xdotool getwindowpid "$w")
    wait_idle "$pid" >/dev/null
    probe_menu "$w" 30 10 1
    dialog=$(probe_wait_window 'ファイルの読込' 20)
    probe_focus "$dialog" || true
    probe_type "$table"
    sleep 0.5
    perf_start "$pid" "window-load-$round"
    start=$(wait_idle "$pid")
    rss_start=$(rss_mb "$pid")
    xdotool key Return
    probe_wait_gone "$dialog" 2 2>/dev/null || xdotool key Return  # a completer took the first
    loaded=$(wait_idle "$pid")
    rss_loaded=$(rss_mb "$pid")
    perf_stop
    perf_start "$pid" "window-merge-$round"
    loaded=$(wait_idle "$pid")
    "$gui/xdnd_drop.py" --window "$w" --pos 300,300 "$drop" "$pairs" >/dev/null
    merged=$(wait_idle "$pid")
    perf_stop
    echo "window load $(seconds $((loaded - start))) merge $(seconds $((merged - loaded))) (resident ${rss_start} MB at the start, ${rss_loaded} after the load, $(rss_mb "$pid") after the merge)"
    kill -TERM "$pid"
    wait || true
}

for round in $(seq "$rounds"); do
    window_run "$round"
    read -r load load_rss < <(cli_cpu "$build/cli/quillane-cli" load "$table")
    read -r merge merge_rss < <(cli_cpu "$build/cli/quillane-cli" merge "$table" "$drop" "$pairs")
    perf_cli "cli-load-$round" "$build/cli/quillane-cli" load "$table"
    perf_cli "cli-merge-$round" "$build/cli/quillane-cli" merge "$table" "$drop" "$pairs"
    echo "cli    load $load merge $(awk "BEGIN { printf \"%.3f\", $merge - $load }") (whole merge command $merge; peak resident $load_rss MB, $merge_rss MB)"
done
