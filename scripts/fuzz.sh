#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang in build-fuzz and runs each one for a fixed number of
# inputs, starting from its seed corpus, as many at once as there are cores; non-zero when a
# target finds a crash, a leak, a hang or a broken property. The input that did it is kept in
# build-fuzz/findings/ and the end of the target's log is printed.
# Usage: scripts/fuzz.sh [RUNS]   (inputs per target, 100000 when not given)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-100000}
targets=(read_str_file extract_quoted_value parse_delimited_text settings_file pair_replacer apply_merge_list
         read_dropped_files sort_rows)

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DQUILLANE_FUZZ=ON -DQUILLANE_SANITIZE=ON \
    -DQUILLANE_BUILD_UI=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_targets
mkdir -p build-fuzz/findings

run_target() {
    local target=$1 start=$SECONDS
    local log=build-fuzz/findings/$target.log
    # New inputs go to a working corpus; the seeds in the source tree stay as they are.
    mkdir -p build-fuzz/corpus/"$target"
    if ! build-fuzz/tests/fuzz/"${target}"_fuzzer -runs="$runs" -timeout=10 -rss_limit_mb=2048 \
            -max_len=4096 -print_final_stats=1 -artifact_prefix=build-fuzz/findings/"$target"- \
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
exit "$failed"
