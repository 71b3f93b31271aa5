// SPDX-License-Identifier: GPL-3.0-or-later
// One drop of the same entries as STR, PO, XLIFF 1.2 and XLIFF 2.0, each read and combined as
// the window reads a drop (`readDroppedFiles`): what reading a translators' file costs beside
// reading the STR file. The files are made by bench/make_exchange_drops.py from a generated
// table: for the default folder,
//   bench/make_exchange_drops.py /tmp/qdata/base_1000000_ja.str --out DIR
// and QUILLANE_BENCH_DATA=DIR (with base_N_ja.str of make_tables.py there too).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_data.h"
#include "files/entry_list.h"
#include "merge/drop_processing.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "platform/text_comparison.h"

namespace {

using namespace quillane;

void BM_ReadDrop(benchmark::State& state, const char* extension)
{
    std::string path = bench::dataFile("base", state.range(0));
    path.replace(path.size() - 3, 3, extension);
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("no " + path + ": run bench/make_exchange_drops.py").c_str());
        return;
    }
    const CodePage codePage;
    const TextComparison comparison(codePage);
    SilentFeedback feedback;
    for (auto _ : state) {
        const EntryList combined = readDroppedFiles({path}, comparison, feedback);
        state.PauseTiming();
        benchmark::DoNotOptimize(combined.count());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_ReadDrop, str, "str")->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDrop, po, "po")->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDrop, xliff, "xlf")->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDrop, xliff2, "xlf2")->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
