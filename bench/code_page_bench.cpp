// SPDX-License-Identifier: GPL-3.0-or-later
// Making a code page: its tables of which bytes and which double-byte characters come back
// unchanged from a round trip through UTF-16. Every drop read on its own thread makes one.
// Then checking the lines of a generated table, whose keywords, blanks, quotes and IDs are
// runs of ASCII: whether each comes back unchanged, and each as UTF-8; the Japanese table's
// lines as UTF-8, looked up in the code page's tables against the plain way through the
// converter and UTF-16.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench_data.h"
#include "platform/code_page.h"

namespace {

void BM_MakeCodePage(benchmark::State& state)
{
    for (auto _ : state) {
        const quillane::CodePage codePage(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(&codePage);
    }
}
BENCHMARK(BM_MakeCodePage)->Arg(932)->Arg(1252)->Unit(benchmark::kMillisecond);

// The lines of the generated base table of 100,000 rows of a flavour, without their line ends.
std::vector<std::string> tableLines(const char* flavour)
{
    std::ifstream file(quillane::bench::dataFile("base", 100'000, flavour), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void BM_SurvivesRoundTrip(benchmark::State& state, const char* flavour)
{
    const quillane::CodePage codePage;
    const std::vector<std::string> lines = tableLines(flavour);
    if (lines.empty()) {
        state.SkipWithError("no data: run bench/make_tables.py --sizes 100000");
        return;
    }
    for (auto _ : state) {
        std::size_t surviving = 0;
        for (const std::string& line : lines) {
            surviving += codePage.survivesRoundTrip(line) ? 1 : 0;
        }
        benchmark::DoNotOptimize(surviving);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(lines.size()));
}
BENCHMARK_CAPTURE(BM_SurvivesRoundTrip, ja, "ja")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SurvivesRoundTrip, ascii, "ascii")->Unit(benchmark::kMillisecond);

// Each line as UTF-8; the Japanese ones also the plain way, through the converter and UTF-16.
void BM_ToUtf8(benchmark::State& state, const char* flavour, bool throughTheConverter)
{
    const quillane::CodePage codePage;
    const std::vector<std::string> lines = tableLines(flavour);
    if (lines.empty()) {
        state.SkipWithError("no data: run bench/make_tables.py --sizes 100000");
        return;
    }
    for (auto _ : state) {
        for (const std::string& line : lines) {
            benchmark::DoNotOptimize(throughTheConverter ? quillane::utf16ToUtf8(codePage.decode(line))
                                                         : codePage.toUtf8(line));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(lines.size()));
}
BENCHMARK_CAPTURE(BM_ToUtf8, ascii, "ascii", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToUtf8, ja_tables, "ja", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToUtf8, ja_converter, "ja", true)->Unit(benchmark::kMillisecond);

}  // namespace
