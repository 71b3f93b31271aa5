// SPDX-License-Identifier: GPL-3.0-or-later
// Finding rows in the generated Japanese table of a million rows (bench/make_tables.py):
// the search for a text that no row holds, timed side by side with one memmem pass over the
// same texts (each iteration runs both, in turns), and the walk to the next row with findings
// (F8) from the top of the merged table and of a table without any.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_data.h"
#include "merge/drop_processing.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "platform/text_comparison.h"
#include "review/row_review.h"
#include "review/row_search.h"
#include "table/row_table.h"
#include "table/table_file.h"

namespace {

using namespace quillane;

constexpr long kRows = 1'000'000;

// The thread's CPU time in milliseconds: the machine is shared, and a pass does not sleep.
double cpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::unique_ptr<RowTable> benchTable(bool merge)
{
    static const CodePage codePage;
    auto rows = std::make_unique<RowTable>(codePage);
    SilentFeedback feedback;
    loadTable(bench::dataFile("base", kRows), *rows, codePage, feedback);
    if (merge) {
        processDrop({bench::dataFile("drop", kRows), bench::pairsFile()}, *rows, TextComparison(codePage),
                    feedback);
        reviewRows(*rows, codePage, feedback);
    }
    return rows;
}

// The base table, loaded once; with `merged` the drop and the pairs merged into it, and the
// rows checked as the window checks them after a merge.
const RowTable& table(bool merged)
{
    if (merged) {
        static const std::unique_ptr<RowTable> rows = benchTable(true);
        return *rows;
    }
    static const std::unique_ptr<RowTable> rows = benchTable(false);
    return *rows;
}

bool haveData(benchmark::State& state)
{
    if (std::filesystem::exists(bench::dataFile("base", kRows)) &&
        std::filesystem::exists(bench::dataFile("drop", kRows)) &&
        std::filesystem::exists(bench::pairsFile())) {
        return true;
    }
    state.SkipWithError("no data: run bench/make_tables.py --sizes 1000000 --flavours ja");
    return false;
}

// Whether one of the row's texts holds `needle` byte for byte: memmem on every text.
bool memmemIn(const Row& row, const std::string& needle)
{
    for (const std::string* text : {&row.id, &row.text, &row.previous}) {
        if (memmem(text->data(), text->size(), needle.data(), needle.size()) != nullptr) {
            return true;
        }
    }
    return false;
}

// The search for a needle (UTF-8) that no row holds, from the top round to the top, against
// one memmem pass; the time reported is the search's, the counters compare the two.
void BM_FindTextNoMatch(benchmark::State& state, const char* needle)
{
    if (!haveData(state)) {
        return;
    }
    const RowTable& rows = table(false);
    const CodePage codePage;
    const TextSearch search(needle, codePage);
    const std::string encoded = codePage.fromUtf8(needle);
    std::vector<double> searchMs;
    std::vector<double> memmemMs;
    for (auto _ : state) {
        double start = cpuMilliseconds();
        std::size_t matches = 0;
        for (const Row& row : rows.rows()) {
            matches += memmemIn(row, encoded) ? 1 : 0;
        }
        memmemMs.push_back(cpuMilliseconds() - start);

        start = cpuMilliseconds();
        const auto found = findRow(rows, 0, SearchDirection::Forward,
                                   [&search](const Row& row) { return search.occursIn(row); });
        searchMs.push_back(cpuMilliseconds() - start);
        state.SetIterationTime(searchMs.back() / 1e3);
        if (found || matches != 0) {
            state.SkipWithError("the needle occurs in the table");
            return;
        }
    }
    state.counters["search_min_ms"] = *std::min_element(searchMs.begin(), searchMs.end());
    state.counters["search_median_ms"] = median(searchMs);
    state.counters["memmem_min_ms"] = *std::min_element(memmemMs.begin(), memmemMs.end());
    state.counters["memmem_median_ms"] = median(memmemMs);
    state.counters["ratio_of_medians"] = median(searchMs) / median(memmemMs);
}
BENCHMARK_CAPTURE(BM_FindTextNoMatch, word, "quillane")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindTextNoMatch, id, "IDS_NOPE")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindTextNoMatch, kanji, "該当する行なし")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindTextNoMatch, kana, "のない行")->UseManualTime()->Unit(benchmark::kMillisecond);

// F8 from the top: the next row with findings in the merged table, and in a table without any
// findings, where the walk goes round every row.
void BM_NextRowWithFindings(benchmark::State& state, bool merged)
{
    if (!haveData(state)) {
        return;
    }
    const RowTable& rows = table(merged);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            findRow(rows, 0, SearchDirection::Forward, [](const Row& row) { return hasFindings(row); }));
    }
    state.counters["rows_with_findings"] = static_cast<double>(rowsWithFindings(rows));
}
BENCHMARK_CAPTURE(BM_NextRowWithFindings, merged, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NextRowWithFindings, none, false)->Unit(benchmark::kMillisecond);

}  // namespace
