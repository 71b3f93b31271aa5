#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quillane-cli merge with the Nth allocation of the C heap failing (the preloaded
# failing_malloc library): N = 1 to FIRST in turn, then SAMPLES values of N chosen at random
# up to as many allocations as a clean run makes. Every run must end either with exit status 1
# and the memory message alone on standard error, its output file not written or written whole,
# or as the clean run ended; never with a crash, another message or a file left behind.
#
# usage: cli_malloc_loop.sh QUILLANE_CLI FAILING_MALLOC_LIBRARY [FIRST [SAMPLES]]
set -uo pipefail

cli=$1
shim=$2
first=${3:-200}
samples=${4:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A table of 400 rows, a drop that replaces every fourth and adds 20, and pairs for the rest;
# Japanese texts in code page 932.
katakana=$'\x83\x65\x83\x58\x83\x67'
{
    printf 'TXT\r\nNumStrings 400\r\n'
    for ((i = 0; i < 400; ++i)); do
        printf 'StringInfo\r\n\tID     "IDS_ROW%d"\r\n\tValue  "%s Cancel %d OK"\r\n' "$i" "$katakana" "$i"
    done
} >"$work/table.str"
{
    printf 'TXT\r\nNumStrings 120\r\n'
    for ((i = 0; i < 420; i += 4)); do
        printf 'StringInfo\r\n\tID     "IDS_ROW%d"\r\n\tValue  "new %s %d"\r\n' "$i" "$katakana" "$i"
    done
} >"$work/drop.str"
printf 'Cancel,\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b\r\nOK,\x82\xa8\x82\xab\r\n' >"$work/pairs.csv"
mkdir "$work/out"

# Runs the merge with allocation $1 failing (0: none); sets status, and count to the number of
# allocations the run made.
merge() {
    rm -rf "$work/out" && mkdir "$work/out"
    rm -f "$work/count"
    # Preloaded through env, so that timeout itself runs without the library.
    timeout 60 env QUILLANE_FAILING_MALLOC="$1" QUILLANE_MALLOC_COUNT="$work/count" LD_PRELOAD="$shim" \
        "$cli" merge "$work/table.str" "$work/drop.str" "$work/pairs.csv" -o "$work/out/merged.str" \
        >"$work/stdout" 2>"$work/stderr"
    status=$?
    count=$(cat "$work/count" 2>/dev/null || echo 0)
}

merge 0
if [[ $status != 0 ]]; then
    echo "the clean run failed ($status):" && cat "$work/stderr"
    exit 1
fi
clean=$count
cp "$work/out/merged.str" "$work/merged.str"
cp "$work/stdout" "$work/clean.stdout"
memory_report=$'メモリが足りません.'

runs=0
faults=0
check() {
    local n=$1
    merge "$n"
    runs=$((runs + 1))
    local files written=no
    files=$(ls "$work/out")
    if [[ $files == merged.str ]] && cmp -s "$work/out/merged.str" "$work/merged.str"; then
        written=yes
    fi
    # A failure after the save has the new file whole.
    if [[ $status == 1 && $(cat "$work/stderr") == "$memory_report" && (-z $files || $written == yes) ]]; then
        return
    fi
    if [[ $status == 0 && $written == yes ]] && cmp -s "$work/stdout" "$work/clean.stdout"; then
        return
    fi
    faults=$((faults + 1))
    echo "allocation $n failing: exit status $status, files: ${files:-none}, stderr: $(head -c 300 "$work/stderr")"
}

for ((n = 1; n <= first && n <= clean; ++n)); do
    check "$n"
done
RANDOM=21
for ((i = 0; i < samples && clean > first; ++i)); do
    check $((first + 1 + (RANDOM * 32768 + RANDOM) % (clean - first)))
done
echo "$runs runs of $clean allocations each, $faults faults"
[[ $faults == 0 ]]
