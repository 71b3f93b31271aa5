#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything (the benchmarks too, so that they keep compiling)
# and runs every test; non-zero on any failure. In CI (CI set) every compiler warning is an error.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --test
werror=OFF
[[ -n "${CI:-}" ]] && werror=ON
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUILLANE_BUILD_BENCH=ON -DQUILLANE_WERROR="$werror" >/dev/null
cmake --build build -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$(nproc)"
