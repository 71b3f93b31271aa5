// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The generated tables the benchmarks read: /tmp/qdata, or the folder QUILLANE_BENCH_DATA
// names (made by bench/make_tables.py).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quillane::bench {

// A generated file: `kind` is base or drop, `flavour` ja or ascii.
inline std::string dataFile(const char* kind, long rows, const char* flavour = "ja")
{
    const char* folder = std::getenv("QUILLANE_BENCH_DATA");
    return std::string(folder ? folder : "/tmp/qdata") + "/" + kind + "_" + std::to_string(rows) + "_" +
           flavour + ".str";
}

// The replacement pairs of a flavour.
inline std::string pairsFile(const char* flavour = "ja")
{
    const char* folder = std::getenv("QUILLANE_BENCH_DATA");
    return std::string(folder ? folder : "/tmp/qdata") + "/pairs_1000_" + flavour + ".csv";
}

// Whether the base and drop tables of `state.range(0)` rows exist; a benchmark without them is skipped.
inline bool haveData(benchmark::State& state)
{
    if (std::filesystem::exists(dataFile("base", state.range(0))) &&
        std::filesystem::exists(dataFile("drop", state.range(0))) && std::filesystem::exists(pairsFile())) {
        return true;
    }
    state.SkipWithError("no data: run bench/make_tables.py --sizes N --flavours ja");
    return false;
}

}  // namespace quillane::bench
