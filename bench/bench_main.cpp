// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmarks' main: the heap is set up as the programs set it up, so that what is
// measured is what a user runs.

#include <benchmark/benchmark.h>

#include "startup/malloc_tuning.h"

int main(int argc, char** argv)
{
    quillane::tuneMalloc();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
