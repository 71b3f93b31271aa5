#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the core, the command line and their tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan and runs the tests, then the core and command-line
# tests with ThreadSanitizer in build-tsan; non-zero on any finding. The command line ends the
# usual way in these builds, so LeakSanitizer checks every run the tests make of it, and every
# operation that an allocation made to fail ended (tests/alloc).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
# -O1 with line tables (-g1): the usual level for sanitizers, a third less to compile than -O2 -g.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DQUILLANE_SANITIZE=ON -DQUILLANE_BUILD_UI=OFF >/dev/null
cmake --build build-asan -j"$jobs" --target core_tests cli_tests alloc_tests quillane-cli
# Leaks count as findings; any report ends the test that made it.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0  # what libraries leak
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j"$jobs"

# A merge scans texts on a second thread while it changes other rows, and the command line
# reads the drop on a second thread while the table loads: the core and command-line tests
# again under ThreadSanitizer, which reports any access that the threads do not order.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DQUILLANE_SANITIZE_THREAD=ON -DQUILLANE_BUILD_UI=OFF >/dev/null
cmake --build build-tsan -j"$jobs" --target core_tests cli_tests alloc_tests quillane-cli
export TSAN_OPTIONS=halt_on_error=1
build-tsan/tests/core_tests
build-tsan/tests/cli_tests
build-tsan/tests/alloc/alloc_tests
