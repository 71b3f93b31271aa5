// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of an export of the generated 1M Japanese table, beside the STR text of the same
// table that a save writes: choosing the rows (one per ID) and formatting PO and XLIFF. The
// text goes nowhere, so that no disk is measured.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "bench_data.h"
#include "exchange/export_file.h"
#include "exchange/export_header.h"
#include "exchange/exported_rows.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "platform/text_comparison.h"
#include "table/row_table.h"
#include "table/table_file.h"

namespace {

using namespace quillane;

// The generated table of `state.range(0)` rows; false (the benchmark skipped) without it.
bool loadBase(benchmark::State& state, RowTable& table, const CodePage& codePage)
{
    if (!bench::haveData(state)) {
        return false;
    }
    SilentFeedback feedback;
    loadTable(bench::dataFile("base", state.range(0)), table, codePage, feedback);
    return true;
}

void BM_ChooseExportedRows(benchmark::State& state)
{
    const CodePage codePage;
    const TextComparison comparison(codePage);
    RowTable table(codePage);
    if (!loadBase(state, table, codePage)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(chooseExportedRows(table, RowChoice::All, comparison).rows.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ChooseExportedRows)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// range(1): 0 PO, 1 XLIFF 1.2, 2 XLIFF 2.0.
void BM_FormatExport(benchmark::State& state)
{
    const CodePage codePage;
    const TextComparison comparison(codePage);
    RowTable table(codePage);
    if (!loadBase(state, table, codePage)) {
        return;
    }
    const ExportedRows exported = chooseExportedRows(table, RowChoice::All, comparison);
    const ExportHeader header{.original = "base.str",
                              .sourceLanguage = "ja",
                              .targetLanguage = "",
                              .toolName = "bench",
                              .toolVersion = "1"};
    std::size_t bytes = 0;
    for (auto _ : state) {
        formatExport(static_cast<ExchangeFormat>(state.range(1)), exported.rows, header, codePage,
                     [&bytes](std::string_view block) { bytes += block.size(); });
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FormatExport)
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Args({1'000'000, 2})
    ->Unit(benchmark::kMillisecond);

// What a save formats of the same table: the measure an export is held to.
void BM_FormatTable(benchmark::State& state)
{
    const CodePage codePage;
    RowTable table(codePage);
    if (!loadBase(state, table, codePage)) {
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        formatTable(table, [&bytes](std::string_view block) { bytes += block.size(); });
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FormatTable)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
