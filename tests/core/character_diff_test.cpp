// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "review/character_diff.h"

namespace quillane {
namespace {

bool isTrailSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool isLeadSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// A text's characters, a surrogate pair taken as one.
std::vector<std::u16string> charactersOf(std::u16string_view text)
{
    std::vector<std::u16string> characters;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (at > 0 && isTrailSurrogate(text[at]) && isLeadSurrogate(text[at - 1])) {
            characters.back() += text[at];
        } else {
            characters.emplace_back(1, text[at]);
        }
    }
    return characters;
}

// The length of a longest common subsequence, by the table every textbook fills.
std::size_t longestCommonLength(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b)
{
    std::vector<std::vector<std::size_t>> length(a.size() + 1, std::vector<std::size_t>(b.size() + 1, 0));
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            length[i][j] = a[i - 1] == b[j - 1] ? length[i - 1][j - 1] + 1
                                                : std::max(length[i - 1][j], length[i][j - 1]);
        }
    }
    return length[a.size()][b.size()];
}

// Checks that `spans` are ordered runs inside `text` that split no surrogate pair, and returns
// the characters they leave out, with the number of characters they hold.
std::vector<std::u16string> charactersOutside(const std::vector<CharacterSpan>& spans,
                                              std::u16string_view text, std::size_t& inside)
{
    std::u16string rest;
    std::size_t from = 0;
    for (const CharacterSpan& span : spans) {
        EXPECT_LE(from, span.begin);
        EXPECT_LT(span.begin, span.end);
        EXPECT_LE(span.end, text.size());
        for (const std::size_t edge : {span.begin, span.end}) {
            EXPECT_FALSE(edge > 0 && edge < text.size() && isTrailSurrogate(text[edge]) &&
                         isLeadSurrogate(text[edge - 1]))
                << "a span splits a surrogate pair at " << edge;
        }
        rest += text.substr(from, span.begin - from);
        inside += charactersOf(text.substr(span.begin, span.end - span.begin)).size();
        from = span.end;
    }
    rest += text.substr(std::min(from, text.size()));
    return charactersOf(rest);
}

// On random texts of few characters (so that they share many), the marked characters are as
// few as can be: on each side the length less that of a longest common subsequence, and the
// characters left unmarked are the same sequence on both sides.
TEST(CharacterDiff, MarksAllButALongestCommonSubsequence)
{
    // Kana, ASCII, a character outside the BMP (a surrogate pair) and a lone surrogate.
    const std::vector<std::u16string> alphabet = {u"あ", u"い", u"の", u"a", u"%", u"😀", u"\xD800"};
    std::mt19937 random(20);
    for (int round = 0; round < 5000; ++round) {
        std::u16string previous;
        std::u16string current;
        for (std::u16string* text : {&previous, &current}) {
            // Long enough now and then for a column of more than one 64-bit word.
            const std::size_t length = round % 10 == 0 ? random() % 200 : random() % 12;
            for (std::size_t n = 0; n < length; ++n) {
                *text += alphabet[random() % alphabet.size()];
            }
        }
        const std::optional<CharacterDiff> diff = diffCharacters(previous, current);
        ASSERT_TRUE(diff.has_value());
        std::size_t removed = 0;
        std::size_t added = 0;
        const std::vector<std::u16string> keptBefore = charactersOutside(diff->removed, previous, removed);
        const std::vector<std::u16string> keptAfter = charactersOutside(diff->added, current, added);
        const std::size_t common = longestCommonLength(charactersOf(previous), charactersOf(current));
        ASSERT_EQ(removed, charactersOf(previous).size() - common) << round;
        ASSERT_EQ(added, charactersOf(current).size() - common) << round;
        ASSERT_EQ(keptBefore, keptAfter) << round;
    }
}

TEST(CharacterDiff, MarksWhatAChangeRemovedAndAdded)
{
    using Spans = std::vector<CharacterSpan>;
    struct Case {
        std::u16string previous;
        std::u16string current;
        Spans removed;
        Spans added;
    };
    const Case cases[] = {
        {u"保存しました", u"保存しました", {}, {}},
        {u"", u"追加", {}, {{0, 2}}},
        {u"削除", u"", {{0, 2}}, {}},
        {u"ショートカットを復元", u"ショートカットを同期", {{8, 10}}, {{8, 10}}},  // one word swapped
        {u"%s: 数値", u"通貨 数値", {{0, 3}}, {{0, 2}}},                           // the placeholder went
        {u"列(書き出し)", u"改行コードを書き出し(書き出し)", {{0, 1}}, {{0, 10}}},
        {u"a😀b", u"ab", {{1, 3}}, {}},     // a surrogate pair is one character
        {u"😀", u"😃", {{0, 2}}, {{0, 2}}},  // same lead surrogate, other character
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const std::optional<CharacterDiff> diff = diffCharacters(cases[n].previous, cases[n].current);
        ASSERT_TRUE(diff.has_value()) << n;
        EXPECT_EQ(diff->removed, cases[n].removed) << n;
        EXPECT_EQ(diff->added, cases[n].added) << n;
    }
}

// The bound is on the product of the lengths in characters, not in UTF-16 units.
TEST(CharacterDiff, ComparesNoTextsBeyondTheBound)
{
    const std::u16string thousand(1000, u'あ');
    std::u16string thousandPairs;
    for (int n = 0; n < 1000; ++n) {
        thousandPairs += u"😀";
    }
    static_assert(kMaxComparedCharacterPairs == 1000 * 1000);
    EXPECT_TRUE(diffCharacters(thousand, thousandPairs).has_value());
    EXPECT_TRUE(diffCharacters(std::u16string(1'000'000, u'x'), u"x").has_value());
    EXPECT_FALSE(diffCharacters(thousand + u"い", thousand).has_value());
    EXPECT_FALSE(diffCharacters(u"xy", std::u16string(500'001, u'x')).has_value());
}

}  // namespace
}  // namespace quillane
