// SPDX-License-Identifier: GPL-3.0-or-later
// Applying a drop's combined list to a generated table, with and without the replacement
// pairs: the whole replacement and the adding of rows alone, and the same with the pairs'
// scan and the taking of its results; and a merge into a table merged before. Reading the
// files, loading the table and the first merge are not timed.

#include <benchmark/benchmark.h>

#include "bench_data.h"
#include "files/entry_list.h"
#include "merge/apply_merge_list.h"
#include "merge/drop_processing.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "platform/text_comparison.h"
#include "table/row_table.h"
#include "table/table_file.h"

namespace {

using namespace quillane;

void BM_ApplyMergeList(benchmark::State& state, bool withPairs)
{
    if (!bench::haveData(state)) {
        return;
    }
    const CodePage codePage;
    const TextComparison comparison(codePage);
    SilentFeedback feedback;
    std::vector<std::string> drop = {bench::dataFile("drop", state.range(0))};
    if (withPairs) {
        drop.push_back(bench::pairsFile());
    }
    const EntryList combined = readDroppedFiles(drop, comparison, feedback);
    for (auto _ : state) {
        state.PauseTiming();
        RowTable table(codePage);
        loadTable(bench::dataFile("base", state.range(0)), table, codePage, feedback);
        sortRowsForMerge(table);
        EntryList entries = combined;
        state.ResumeTiming();
        benchmark::DoNotOptimize(applyMergeList(entries, table, comparison, feedback));
        state.PauseTiming();
        table = RowTable(codePage);  // freeing is not timed
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_ApplyMergeList, strings, false)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ApplyMergeList, withPairs, true)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// The worst case for what a merge keeps to undo itself: every row already merged, so that each
// text change pushes out a previous text. The table has taken the drop and the pairs (not
// timed); the timed merge gives the named rows their loaded texts back.
void BM_ApplyMergeListOverMerged(benchmark::State& state)
{
    if (!bench::haveData(state)) {
        return;
    }
    const CodePage codePage;
    const TextComparison comparison(codePage);
    SilentFeedback feedback;
    const std::string base = bench::dataFile("base", state.range(0));
    const EntryList drop =
        readDroppedFiles({bench::dataFile("drop", state.range(0)), bench::pairsFile()}, comparison, feedback);
    const EntryList loaded = readDroppedFiles({base}, comparison, feedback);
    for (auto _ : state) {
        state.PauseTiming();
        RowTable table(codePage);
        loadTable(base, table, codePage, feedback);
        EntryList first = drop;
        applyMergeList(first, table, comparison, feedback);
        EntryList entries = loaded;
        state.ResumeTiming();
        benchmark::DoNotOptimize(applyMergeList(entries, table, comparison, feedback));
        state.PauseTiming();
        table = RowTable(codePage);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ApplyMergeListOverMerged)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
