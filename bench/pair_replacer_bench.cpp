// SPDX-License-Identifier: GPL-3.0-or-later
// The partial-replacement pass: pairs applied to every text. The time per text should grow with
// the number of pairs that change it (a scan each), not with the number of pairs; with more
// pairs more of these short words match, which the counter of changed texts shows.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "merge/pair_replacer.h"
#include "platform/code_page.h"

namespace {

using namespace quillane;

// Words of random katakana (Shift-JIS 0x8340-0x8393) or of ASCII letters.
std::vector<std::string> makeWords(bool japanese, std::size_t count, std::mt19937& random)
{
    std::uniform_int_distribution<int> length(2, 5);
    std::uniform_int_distribution<int> katakana(0x40, 0x93);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::vector<std::string> words(count);
    for (std::string& word : words) {
        for (int n = length(random); n > 0; --n) {
            if (japanese) {
                const int trail = katakana(random);
                word += '\x83';
                word += static_cast<char>(trail == 0x7F ? 0x80 : trail);  // 0x7F is no trail byte
            } else {
                word += static_cast<char>(letter(random));
            }
        }
    }
    return words;
}

struct Workload {
    std::vector<ReplacementPair> pairs;
    std::vector<std::string> texts;
};

// Texts of eight words each; the pairs find words of the same vocabulary, so many texts change.
Workload makeWorkload(bool japanese, std::size_t pairCount, std::size_t textCount)
{
    std::mt19937 random(7);
    const std::vector<std::string> words = makeWords(japanese, 5000, random);
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    Workload work;
    for (std::size_t i = 0; i < pairCount; ++i) {
        work.pairs.emplace_back(words[pick(random)], words[pick(random)]);
    }
    for (std::size_t i = 0; i < textCount; ++i) {
        std::string text;
        for (int w = 0; w < 8; ++w) {
            text += words[pick(random)] + (japanese ? "\x81\x41" : ", ");
        }
        work.texts.push_back(std::move(text));
    }
    return work;
}

void BM_PairReplacer(benchmark::State& state, bool japanese)
{
    const CodePage codePage;
    const Workload work = makeWorkload(japanese, static_cast<std::size_t>(state.range(0)), 10'000);
    const PairReplacer replacer(work.pairs, codePage);
    long changed = 0;
    for (const std::string& text : work.texts) {
        const auto result = replacer.apply(text);
        changed += result && *result != text ? 1 : 0;
    }
    state.counters["changed_texts"] = static_cast<double>(changed);
    for (auto _ : state) {
        for (const std::string& text : work.texts) {
            benchmark::DoNotOptimize(replacer.apply(text));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(work.texts.size()));
}
BENCHMARK_CAPTURE(BM_PairReplacer, japanese, true)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PairReplacer, ascii, false)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_BuildPairReplacer(benchmark::State& state)
{
    const CodePage codePage;
    const Workload work = makeWorkload(true, static_cast<std::size_t>(state.range(0)), 0);
    for (auto _ : state) {
        const PairReplacer replacer(work.pairs, codePage);
        benchmark::DoNotOptimize(&replacer);
    }
}
BENCHMARK(BM_BuildPairReplacer)->Arg(1000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// A log file dropped by mistake: every line of about 80 bytes is a find text of its own, so the
// automaton has about 80 nodes per line.
void BM_BuildPairReplacerFromLog(benchmark::State& state)
{
    const CodePage codePage;
    std::mt19937 random(7);
    const std::vector<std::string> words = makeWords(false, 5000, random);
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    std::vector<ReplacementPair> pairs(static_cast<std::size_t>(state.range(0)));
    for (ReplacementPair& pair : pairs) {
        while (pair.first.size() < 80) {
            pair.first += words[pick(random)] + ' ';
        }
    }
    for (auto _ : state) {
        const PairReplacer replacer(pairs, codePage);
        benchmark::DoNotOptimize(&replacer);
    }
}
BENCHMARK(BM_BuildPairReplacerFromLog)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
