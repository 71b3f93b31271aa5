// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting: the entry lines of a drop by the locale's comparison ignoring case, and the rows of a
// table by a column key. The lines and rows look like those of real tables: IDs "IDS_" and a few
// upper-case words with a number, some in mixed case, in random order; texts of ASCII words or of
// Japanese ones.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "files/entry_list.h"
#include "platform/code_page.h"
#include "platform/text_comparison.h"
#include "table/row_table.h"

namespace {

using namespace quillane;

struct Entry {
    std::string id;
    std::string text;
};

// `count` entries in random order, made the same way on every run.
std::vector<Entry> makeEntries(const CodePage& codePage, bool japanese, std::size_t count)
{
    static const char* const kSections[] = {"APP", "FILE", "EDIT", "VIEW", "HELP", "TOOL"};
    static const char* const kWords[] = {"OPEN",  "SAVE",  "PRINT", "LOCAL", "REMOTE", "OBJECT", "PAGE",
                                         "ERROR", "USAGE", "CAN",   "TEXT",  "ALIGN",  "MANUAL", "NAME"};
    static const char* const kEnglish[] = {"Open", "the",   "file",    "cannot",
                                           "be",   "saved", "invalid", "settings"};
    static const char* const kJapanese[] = {"ファイル", "を",   "開けません", "設定",
                                            "表示",     "保存", "プリンタ"};
    std::mt19937 random(20241215);
    const auto pick = [&random](const auto& words) { return words[random() % std::size(words)]; };
    std::vector<Entry> entries(count);
    for (Entry& entry : entries) {
        entry.id = std::string("IDS_") + pick(kSections) + "_" + pick(kWords) + "_" + pick(kWords) + "_" +
                   std::to_string(random() % (count * 4));
        if (random() % 20 == 0) {
            entry.id[4 + random() % (entry.id.size() - 4)] ^= 0x20;  // "IDS_eRR_..." and the like
        }
        for (std::size_t n = 1 + random() % 6; n > 0; --n) {
            entry.text += japanese ? codePage.fromUtf8(pick(kJapanese)) : std::string(pick(kEnglish)) + " ";
        }
    }
    return entries;
}

// Sorting the lines of a drop file's entry list: the step that every dropped file goes through.
void BM_SortEntryLines(benchmark::State& state)
{
    const CodePage codePage;
    const TextComparison comparison(codePage, "ja");
    EntryList unsorted;
    for (const Entry& entry :
         makeEntries(codePage, state.range(1) != 0, static_cast<std::size_t>(state.range(0)))) {
        unsorted.append(entry.id, entry.text);
    }
    for (auto _ : state) {
        state.PauseTiming();
        EntryList list = unsorted;
        state.ResumeTiming();
        list.sortByLines(comparison);
        benchmark::DoNotOptimize(list.lineAt(0).data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortEntryLines)
    ->ArgNames({"lines", "japanese"})
    ->Args({70'000, 0})
    ->Args({70'000, 1})
    ->Args({700'000, 1})
    ->Unit(benchmark::kMillisecond);

RowTable makeTable(const CodePage& codePage, std::size_t rows)
{
    RowTable table(codePage);
    table.reserve(rows);
    for (Entry& entry : makeEntries(codePage, true, rows)) {
        table.append(std::move(entry.id), std::move(entry.text));
    }
    return table;
}

// Sorting rows by a column, numbered as --sort numbers them (1 row number, 3 ID, 4 current
// text): the direction alternates, so every round reverses the order.
void BM_SortRows(benchmark::State& state)
{
    const CodePage codePage;
    RowTable table = makeTable(codePage, 1'000'000);
    SortKey key{kColumns[static_cast<std::size_t>(state.range(0)) - 1], SortDirection::Descending};
    table.sortByKey(key);
    for (auto _ : state) {
        key.direction = opposite(key.direction);
        table.sortByKey(key);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(table.count()));
}
BENCHMARK(BM_SortRows)->ArgName("key")->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// The sort by row number that starts every merge, on a table already in that order: the usual case.
void BM_SortRowsInOrder(benchmark::State& state)
{
    const CodePage codePage;
    RowTable table = makeTable(codePage, 1'000'000);
    const SortKey byNumber{Column::RowNumber, SortDirection::Ascending};
    table.sortByKey(byNumber);  // "10000" goes before "9999"
    for (auto _ : state) {
        table.sortByKey(byNumber);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(table.count()));
}
BENCHMARK(BM_SortRowsInOrder)->Unit(benchmark::kMillisecond);

}  // namespace
