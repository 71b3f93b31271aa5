// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving tables of growing size: the time per row should stay flat.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_data.h"
#include "files/str_file.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "table/row_table.h"
#include "table/table_file.h"

namespace {

using namespace quillane;

// A table of `rows` entries with Shift-JIS texts, written once per size.
std::string tableFile(const CodePage& codePage, long rows)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("quillane-bench-" + std::to_string(rows) + ".str"))
            .string();
    if (std::filesystem::exists(path)) {
        return path;
    }
    RowTable table(codePage);
    const std::string words[] = {codePage.fromUtf8("ファイルを開けません"), codePage.fromUtf8("表示の設定"),
                                 "Save \"all\" files", codePage.fromUtf8("ソフトウェア・アップデート")};
    for (long i = 0; i < rows; ++i) {
        table.append("IDS_MODULE_" + std::to_string(i), words[i % 4] + " " + std::to_string(i));
    }
    SilentFeedback feedback;
    saveTable(path, table, feedback);
    return path;
}

void BM_LoadTable(benchmark::State& state)
{
    const CodePage codePage;
    const std::string path = tableFile(codePage, state.range(0));
    SilentFeedback feedback;
    for (auto _ : state) {
        RowTable table(codePage);
        loadTable(path, table, codePage, feedback);
        benchmark::DoNotOptimize(table.count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<long>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_LoadTable)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_SaveTable(benchmark::State& state)
{
    const CodePage codePage;
    RowTable table(codePage);
    SilentFeedback feedback;
    loadTable(tableFile(codePage, state.range(0)), table, codePage, feedback);
    const std::string out = (std::filesystem::temp_directory_path() / "quillane-bench-out.str").string();
    for (auto _ : state) {
        saveTable(out, table, feedback);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveTable)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Formatting the STR text of a generated table sorted by its texts, so that the rows visit
// their texts all over memory; the text goes nowhere, so that no disk is measured.
void BM_FormatSortedTable(benchmark::State& state)
{
    if (!bench::haveData(state)) {
        return;
    }
    const CodePage codePage;
    RowTable table(codePage);
    SilentFeedback feedback;
    loadTable(bench::dataFile("base", state.range(0)), table, codePage, feedback);
    table.sortByKey({Column::Id, SortDirection::Ascending});
    std::size_t bytes = 0;
    for (auto _ : state) {
        formatStrFile(
            table.count(),
            [&table](std::size_t i) {
                return std::pair<std::string_view, std::string_view>(table.at(i).id, table.at(i).text);
            },
            [&bytes](std::string_view chunk) { bytes += chunk.size(); });
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FormatSortedTable)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
