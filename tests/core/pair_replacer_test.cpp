// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>

#include "merge/pair_replacer.h"
#include "platform/code_page.h"

namespace quillane {
namespace {

// The plain definition: each pair in turn over the whole text, walking it character by
// character from the left; a match is replaced and the walk goes on right behind it.
std::string applySequentially(std::string text, const std::vector<ReplacementPair>& pairs, const CodePage& cp)
{
    for (const auto& [find, replacement] : pairs) {
        if (find.empty()) {
            continue;
        }
        std::string upperText = text;
        std::string upperFind = find;
        cp.upperCase(upperText);
        cp.upperCase(upperFind);
        std::string result;
        for (std::size_t i = 0; i < text.size();) {
            if (upperText.compare(i, upperFind.size(), upperFind) == 0) {
                result += replacement;
                i += upperFind.size();
            } else {
                const std::size_t length = cp.charLength(text, i);
                result.append(text, i, length);
                i += length;
            }
        }
        text = std::move(result);
    }
    return text;
}

TEST(PairReplacer, AppliesPairsInOrderOnEachOthersResult)
{
    struct Case {
        std::vector<ReplacementPair> pairs;
        std::string text, expected;
    };
    const Case cases[] = {
        {{{"abc", "X"}, {"ab", "Y"}}, "abcab", "XY"},
        {{{"abc", "b"}, {"b", "c"}}, "abc", "c"},  // a later pair sees the result
        {{{"a", "aa"}}, "aa", "aaaa"},             // its own replacement is not searched
        {{{"aa", "b"}}, "aaa", "ba"},              // no overlaps, left to right
        {{{"ab", "X"}}, "xAbAB", "xXX"},           // case ignored, the rest keeps its case
        {{{"xy", "z"}, {"z", "xy"}}, "xy", "xy"},
        {{{"", "X"}}, "abc", "abc"},     // an empty find text never matches
        {{{"ab", ""}}, "xabyAB", "xy"},  // an empty replacement removes
        {{{"a", "X"}}, "", ""},
        {{{"AB", "1"}, {"ab", "2"}}, "ab", "1"},     // same find text twice: the first wins
        {{{"b", "X"}, {"abc", "Y"}}, "abc", "aXc"},  // the given order counts, not length
        {{{"\\", "/"}}, "\x95\x5c\\", "\x95\x5c/"},  // 表 ends in 0x5C: not a backslash
        {{{"\\", "/"}}, "\x83\x5c\\\x95\x5c\\", "\x83\x5c/\x95\x5c/"},
        {{{"\x9f\x88", "X"}}, "\x88\x9f\x88\x9f", "\x88\x9f\x88\x9f"},  // bytes across two characters
        {{{"\x88\x9f", "X"}}, "a\x88\x9f\x88\x9f", "aXX"},
        {{{"\x83\x41", "X"}}, "\x83\x61", "\x83\x61"},  // ア does not match ヂ (trail 0x61)
        {{{"A", "X"}},
         "\x83\x61"
         "a",
         "\x83\x61X"},                                  // a trail byte is never a letter
        {{{"\x82\x81", "X"}}, "\x82\x60", "\x82\x60"},  // full-width ａ is not Ａ
        {{{"\x95\x5c", "\x83\x5c"}, {"\\", "Y"}}, "\x95\x5c\\", "\x83\x5cY"},
    };
    const CodePage cp(932);
    for (const Case& c : cases) {
        const PairReplacer replacer(c.pairs, cp);
        EXPECT_EQ(replacer.apply(c.text).value_or(c.text), c.expected)
            << ::testing::PrintToString(c.pairs) << " on " << c.text;
    }
}

TEST(PairReplacer, OneReplacerServesManyTexts)
{
    const CodePage cp(932);
    const PairReplacer replacer({{"cat", "dog"}, {"dog", "bird"}}, cp);
    EXPECT_EQ(replacer.apply("a cat"), "a bird");
    EXPECT_EQ(replacer.apply("a dog"), "a bird");
    EXPECT_EQ(replacer.apply("a cow"), std::nullopt);  // no pair occurs

    // A long text, then short ones: nothing of one text carries over to the next.
    std::string longText(5 << 20, 'x');
    longText.replace(longText.size() - 4, 4, " cat");
    EXPECT_EQ(replacer.apply(longText), std::string(longText.size() - 4, 'x') + " bird");
    EXPECT_EQ(replacer.apply("a cat"), "a bird");
    EXPECT_EQ(replacer.apply("a cow"), std::nullopt);
}

// Random texts and pairs over a small alphabet that is dense in the hard cases: letters in
// both cases, lead bytes, trail bytes that look like letters or a backslash, and lead bytes
// at the end of a text.
TEST(PairReplacer, AgreesWithSequentialReplacementOnRandomInput)
{
    const std::string alphabet = "aAbB\\\x95\x5c\x83\x61\x41\x88\x9f";
    std::mt19937 random(20240611);
    const auto randomText = [&](std::size_t maxLength) {
        std::string text(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), ' ');
        for (char& c : text) {
            c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        }
        return text;
    };
    const CodePage cp(932);
    for (int round = 0; round < 3000; ++round) {
        std::vector<ReplacementPair> pairs(std::uniform_int_distribution<std::size_t>(1, 12)(random));
        for (auto& [find, replacement] : pairs) {
            find = randomText(4);
            replacement = randomText(4);
        }
        const PairReplacer replacer(pairs, cp);
        for (int t = 0; t < 20; ++t) {
            const std::string text = randomText(24);
            ASSERT_EQ(replacer.apply(text).value_or(text), applySequentially(text, pairs, cp))
                << ::testing::PrintToString(pairs) << " on " << ::testing::PrintToString(text);
        }
    }
}

// Thousands of long find texts, one of them using every byte value: more trie nodes than the
// replacer keeps complete transitions for, so the scan also walks failure links.
TEST(PairReplacer, AgreesWithSequentialReplacementForLargePairSets)
{
    const std::string alphabet = "ab\x95\x5c\x83";
    std::mt19937 random(77);
    const auto randomText = [&](std::size_t minLength, std::size_t maxLength) {
        std::string text(std::uniform_int_distribution<std::size_t>(minLength, maxLength)(random), ' ');
        for (char& c : text) {
            c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        }
        return text;
    };
    std::vector<ReplacementPair> pairs(4000);
    for (auto& [find, replacement] : pairs) {
        find = randomText(5, 9);
        replacement = randomText(0, 3);
    }
    pairs[0].first.clear();
    for (int byte = 1; byte < 256; ++byte) {
        pairs[0].first += static_cast<char>(byte);
    }
    const CodePage cp(932);
    const PairReplacer replacer(pairs, cp);
    for (int t = 0; t < 300; ++t) {
        const std::string text = randomText(20, 60);
        ASSERT_EQ(replacer.apply(text).value_or(text), applySequentially(text, pairs, cp))
            << ::testing::PrintToString(text);
    }
}

}  // namespace
}  // namespace quillane
