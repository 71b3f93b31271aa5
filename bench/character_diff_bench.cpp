// SPDX-License-Identifier: GPL-3.0-or-later
// The character diff of the list's text cells (diffCharacters, bit-parallel) against the same
// diff made with Debian's diff library (libdtl-dev, Wu–Manber–Myers O(NP)), on Japanese texts
// of 20, 200 and 1000 characters: edited (a few words swapped, as replacement pairs do) and
// rewritten (an unrelated text, as a new translation is). Run both side by side, interleaved:
//   character_diff_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true

#include <dtl/dtl.hpp>

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "review/character_diff.h"

namespace {

using namespace quillane;

// Kana and kanji that Japanese interface texts are made of: few enough that unrelated texts
// still share characters, as real ones do ("の", "を", "。").
std::u16string randomText(std::mt19937& random, std::size_t length)
{
    const std::u16string characters =
        u"のをにはがでしたますせんファイル設定保存更新削除検索表示編集読込完了。、";
    std::u16string text;
    for (std::size_t n = 0; n < length; ++n) {
        text += characters[random() % characters.size()];
    }
    return text;
}

// Two texts of `length` characters: the second the first with a word of four characters
// swapped in every twenty (range 1 = 0), or an unrelated text (range 1 = 1).
std::pair<std::u16string, std::u16string> textPair(const benchmark::State& state)
{
    std::mt19937 random(5);
    const auto length = static_cast<std::size_t>(state.range(0));
    std::u16string previous = randomText(random, length);
    if (state.range(1) == 1) {
        return {previous, randomText(random, length)};
    }
    std::u16string current = previous;
    for (std::size_t at = 0; at + 4 <= current.size(); at += 20) {
        current.replace(at, 4, randomText(random, 4));
    }
    return {previous, current};
}

// The same spans as diffCharacters, made by the library (the texts hold no surrogates here).
CharacterDiff diffWithLibrary(std::u16string_view previous, std::u16string_view current)
{
    const std::u32string before(previous.begin(), previous.end());
    const std::u32string after(current.begin(), current.end());
    dtl::Diff<char32_t, std::u32string> diff(before, after);
    diff.compose();
    CharacterDiff spans;
    std::size_t i = 0;
    std::size_t j = 0;
    const auto mark = [](std::vector<CharacterSpan>& side, std::size_t& at) {
        if (!side.empty() && side.back().end == at) {
            ++side.back().end;
        } else {
            side.push_back({at, at + 1});
        }
        ++at;
    };
    for (const auto& [character, info] : diff.getSes().getSequence()) {
        if (info.type == dtl::SES_DELETE) {
            mark(spans.removed, i);
        } else if (info.type == dtl::SES_ADD) {
            mark(spans.added, j);
        } else {
            ++i;
            ++j;
        }
    }
    return spans;
}

// The characters a diff marks: both diffs are minimal, so the two benchmarks report the same.
double markedCharacters(const CharacterDiff& diff)
{
    std::size_t marked = 0;
    for (const auto* side : {&diff.removed, &diff.added}) {
        for (const CharacterSpan& span : *side) {
            marked += span.end - span.begin;
        }
    }
    return static_cast<double>(marked);
}

void BM_DiffCharacters(benchmark::State& state)
{
    const auto [previous, current] = textPair(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(diffCharacters(previous, current));
    }
    state.counters["marked"] = markedCharacters(*diffCharacters(previous, current));
}

void BM_DiffCharactersWithLibrary(benchmark::State& state)
{
    const auto [previous, current] = textPair(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(diffWithLibrary(previous, current));
    }
    state.counters["marked"] = markedCharacters(diffWithLibrary(previous, current));
}

}  // namespace

BENCHMARK(BM_DiffCharacters)->ArgsProduct({{20, 200, 1000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiffCharactersWithLibrary)
    ->ArgsProduct({{20, 200, 1000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
