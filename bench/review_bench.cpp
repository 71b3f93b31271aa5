// SPDX-License-Identifier: GPL-3.0-or-later
// Checking the rows of a merged generated table: reviewRows, against the plain form that decodes
// both texts of every reviewed row and runs every check on them. Loading and merging the table
// are not timed.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>

#include "bench_data.h"
#include "files/entry_list.h"
#include "merge/apply_merge_list.h"
#include "merge/drop_processing.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "platform/text_comparison.h"
#include "review/row_review.h"
#include "review/text_checks.h"
#include "table/row_table.h"
#include "table/table_file.h"

namespace {

using namespace quillane;

// The generated table of that many rows merged with its drop and the pairs, made once for both
// benchmarks.
RowTable& mergedTable(const CodePage& codePage, long rows)
{
    static std::unique_ptr<RowTable> table;
    static long tableRows = 0;
    if (!table || tableRows != rows) {
        const TextComparison comparison(codePage);
        SilentFeedback feedback;
        table = std::make_unique<RowTable>(codePage);
        loadTable(bench::dataFile("base", rows), *table, codePage, feedback);
        sortRowsForMerge(*table);
        EntryList entries =
            readDroppedFiles({bench::dataFile("drop", rows), bench::pairsFile()}, comparison, feedback);
        applyMergeList(entries, *table, comparison, feedback);
        tableRows = rows;
    }
    return *table;
}

void BM_ReviewRows(benchmark::State& state)
{
    if (!bench::haveData(state)) {
        return;
    }
    const CodePage codePage;
    RowTable& table = mergedTable(codePage, state.range(0));
    SilentFeedback feedback;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reviewRows(table, codePage, feedback));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReviewRows)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The plain form: every reviewed row decoded and checked.
void BM_ReviewRowsDecodingEveryRow(benchmark::State& state)
{
    if (!bench::haveData(state)) {
        return;
    }
    const CodePage codePage;
    const RowTable& table = mergedTable(codePage, state.range(0));
    for (auto _ : state) {
        std::size_t rows = 0;
        for (const Row& row : table.rows()) {
            if (isReviewed(row)) {
                rows += checkChangedText(codePage.toUtf8(row.previous), codePage.toUtf8(row.text)).empty()
                            ? 0
                            : 1;
            }
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReviewRowsDecodingEveryRow)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
