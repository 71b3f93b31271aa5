// SPDX-License-Identifier: GPL-3.0-or-later
// Building the index of a drop's entries, and looking up a table's row IDs in it as a merge
// matches rows: in one batch, which asks for what the look-ups ahead will read, next to find
// and take one ID after another. The index of a million IDs does not fit in the caches.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "files/entry_index.h"
#include "files/entry_list.h"
#include "platform/code_page.h"
#include "platform/text_comparison.h"

namespace {

using namespace quillane;

struct Workload {
    EntryList entries;             // every second row's ID, in another order
    std::vector<std::string> ids;  // the rows' IDs, in table order
};

Workload makeWorkload(std::size_t rows)
{
    Workload work;
    std::mt19937 random(11);
    for (std::size_t i = 0; i < rows; ++i) {
        work.ids.push_back("IDS_MESSAGE_" + std::to_string(random() % 100'000'000) + "_" + std::to_string(i));
    }
    std::vector<std::string> named(work.ids.begin(),
                                   work.ids.begin() + static_cast<std::ptrdiff_t>(rows / 2));
    std::shuffle(named.begin(), named.end(), random);
    for (const std::string& id : named) {
        work.entries.append(id + "=text");
    }
    return work;
}

// Every row's ID looked up, and the entry found taken: by takeEach, or by find and take.
std::size_t takeAll(EntryIndex& index, const std::vector<std::string>& ids, bool batch)
{
    if (batch) {
        const EntryIndex::Matches matches =
            index.takeEach(ids.size(), [&ids](std::size_t i) -> std::string_view { return ids[i]; });
        return static_cast<std::size_t>(
            std::count_if(matches.taken.begin(), matches.taken.end(),
                          [](std::uint32_t entry) { return entry != EntryIndex::kNoEntry; }));
    }
    std::size_t taken = 0;
    for (const std::string& id : ids) {
        if (const auto found = index.find(id)) {
            index.take(*found);
            ++taken;
        }
    }
    return taken;
}

void BM_LookUpRows(benchmark::State& state, bool batch)
{
    const CodePage codePage;
    const TextComparison comparison(codePage);
    const Workload work = makeWorkload(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        EntryIndex index(work.entries, comparison);
        state.ResumeTiming();
        benchmark::DoNotOptimize(takeAll(index, work.ids, batch));
    }
}
BENCHMARK_CAPTURE(BM_LookUpRows, takeEach, true)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LookUpRows, oneByOne, false)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// Building the index of a drop's entries: each entry's ID folded and hashed, then put in its slot.
void BM_BuildIndex(benchmark::State& state)
{
    const CodePage codePage;
    const TextComparison comparison(codePage);
    const Workload work = makeWorkload(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const EntryIndex index(work.entries, comparison);
        benchmark::DoNotOptimize(&index);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(work.entries.count()));
}
BENCHMARK(BM_BuildIndex)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
