#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang in build-fuzz and runs each one for a time of its own,
# starting from its seed corpus, as many at once as there are cores; an input that takes longer
# than 10 s is a finding. Then the merge target's inputs, its seeds and those the run kept, are
# merged once more by merge_replay built with g++ and with clang, in Release without the
# sanitizers: the two must leave the same tables. Non-zero when a target finds a crash, a leak, a
# slow input or a broken property, or the two builds differ. A target's finding is kept in
# build-fuzz/findings/ and the end of its log is printed.
# Usage: scripts/fuzz.sh [SECONDS]   (every target for SECONDS; without it, each for its own time)
set -euo pipefail
cd "$(dirname "$0")/.."

# Seconds per target, the longest first: on two cores about 14 minutes in all. The merge target
# reaches the most code, on two threads, and runs the fewest inputs a second (a few hundred):
# it gets the most time.
targets=(apply_merge_list read_dropped_files pair_replacer read_str_file parse_delimited_text sort_rows
         extract_quoted_value settings_file)
declare -A seconds=([apply_merge_list]=480 [read_dropped_files]=240 [pair_replacer]=240 [read_str_file]=180
                    [parse_delimited_text]=120 [sort_rows]=120 [extract_quoted_value]=120 [settings_file]=120)
if (($# > 0)); then
    for target in "${targets[@]}"; do
        seconds[$target]=$1
    done
fi

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DQUILLANE_FUZZ=ON -DQUILLANE_SANITIZE=ON \
    -DQUILLANE_BUILD_UI=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_targets
for compiler in g++ clang++-14; do
    cmake -S . -B build-replay-"$compiler" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$compiler" \
        -DQUILLANE_BUILD_UI=OFF -DQUILLANE_INSTALL=OFF >/dev/null
    cmake --build build-replay-"$compiler" -j"$(nproc)" --target merge_replay
done
mkdir -p build-fuzz/findings

run_target() {
    local target=$1 start=$SECONDS
    local log=build-fuzz/findings/$target.log
    # New inputs go to a working corpus; the seeds in the source tree stay as they are.
    mkdir -p build-fuzz/corpus/"$target"
    if ! build-fuzz/tests/fuzz/"${target}"_fuzzer -max_total_time="${seconds[$target]}" -timeout=10 \
            -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
            -artifact_prefix=build-fuzz/findings/"$target"- \
            build-fuzz/corpus/"$target" tests/fuzz/corpus/"$target" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz: $target found a problem (log: $log)" >&2
        return 1
    fi
    echo "fuzz: $target: $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") inputs" \
         "in $((SECONDS - start)) s, no finding"
}

failed=0
for target in "${targets[@]}"; do
    while (($(jobs -rp | wc -l) >= $(nproc))); do
        wait -n || failed=1
    done
    run_target "$target" &
done
while (($(jobs -rp | wc -l) > 0)); do
    wait -n || failed=1
done

# Whatever the source leaves to the compiler (the order in which a call's arguments are worked
# out, an uninitialised value, undefined behaviour that the sanitizers do not see) can make
# the two builds merge one input differently.
shopt -s nullglob
inputs=(tests/fuzz/corpus/apply_merge_list/* build-fuzz/corpus/apply_merge_list/*)
build-replay-g++/tests/fuzz/replay/merge_replay "${inputs[@]}" >build-fuzz/findings/replay-g++.txt
build-replay-clang++-14/tests/fuzz/replay/merge_replay "${inputs[@]}" >build-fuzz/findings/replay-clang.txt
if ! diff build-fuzz/findings/replay-g++.txt build-fuzz/findings/replay-clang.txt \
        >build-fuzz/findings/replay.diff; then
    head -n 40 build-fuzz/findings/replay.diff
    echo "fuzz: g++ and clang builds merge ${#inputs[@]} inputs differently" \
         "(build-fuzz/findings/replay-*.txt)" >&2
    failed=1
else
    echo "fuzz: ${#inputs[@]} merge inputs replayed by g++ and clang builds, the same tables"
fi
exit "$failed"
