// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "review/row_search.h"
#include "table/row_table.h"

namespace quillane {
namespace {

TEST(TextSearch, FoldsAsciiLettersAndStartsOnCharacters)
{
    struct Case {
        const char* needle;  // UTF-8, as typed
        const char* text;    // UTF-8, held in Shift-JIS
        bool occurs;
    };
    const Case cases[] = {
        {"ids_", "IDS_MENU", true},
        {"Menu", "mENU", true},
        {"menu", "menus", true},
        {"menu", "men", false},
        {"ａ", "Ａ", false},  // full-width letters are not folded
        {"ａ", "xａ", true},
        // "プ" is 0x83 0x76 and "シ" 0x83 0x56: trail bytes "v" and "V", never folded.
        {"プ", "シ", false},
        {"シ", "プ", false},
        {"v", "プ", false},  // a trail byte starts no character
        {"V", "プv", true},
        {"\\", "表", false},  // "表" is 0x95 0x5C: a backslash as its trail byte
        {"\\", "表\\n", true},
        {"ソ", "アソ", true},
        {"ソn", "ソN", true},
        {"?", "a?b", true},
        {"😀", "a?b", false},  // not in the code page: in no text, though it encodes as "?"
        {"", "", true},
    };
    const CodePage cp;
    for (const Case& c : cases) {
        const TextSearch search(c.needle, cp);
        EXPECT_EQ(search.occursIn(cp.fromUtf8(c.text)), c.occurs) << c.needle << " in " << c.text;
    }
}

// The plain form of the search: the text upper-cased whole, then searched on boundaries.
bool occursUpperCased(const std::string& needle, std::string text, const CodePage& cp)
{
    std::string upperNeedle = cp.fromUtf8(needle);
    cp.upperCase(upperNeedle);
    cp.upperCase(text);
    return cp.find(text, upperNeedle) != std::string::npos;
}

TEST(TextSearch, AgreesWithSearchingTheUpperCasedTextOnRandomTexts)
{
    // Characters whose bytes mislead: letters in both cases, "プ" and "シ" (0x83 0x76 and 0x83
    // 0x56, trail bytes "v" and "V"), "ソ" and "表" (a backslash as trail byte), a kana and a
    // kanji; texts also get a lone lead byte, at their end or before another lead byte.
    const std::vector<std::string> pieces = {"a", "A",  "v",  "V",  "\\", "z",
                                             "_", "プ", "シ", "ソ", "表", "の"};
    const CodePage cp;
    std::mt19937 random(20);
    const auto randomText = [&](std::size_t maxPieces) {
        std::string text;
        for (std::size_t n = random() % (maxPieces + 1); n > 0; --n) {
            text += pieces[random() % pieces.size()];
        }
        return text;
    };
    int found = 0;
    for (int round = 0; round < 50'000; ++round) {
        const std::string needle = randomText(3);
        std::string text = cp.fromUtf8(randomText(24));
        if (random() % 4 == 0) {
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(random() % (text.size() + 1)), '\x83');
        }
        const bool expected = occursUpperCased(needle, text, cp);
        ASSERT_EQ(TextSearch(needle, cp).occursIn(text), expected) << needle << " in " << cp.toUtf8(text);
        found += expected ? 1 : 0;
    }
    EXPECT_GT(found, 5'000);  // both answers were asked for
    EXPECT_LT(found, 45'000);
}

TEST(TextSearch, LooksAtTheIdAndBothTextsOfARow)
{
    const CodePage cp;
    RowTable table(cp);
    table.append("IDS_OPEN", cp.fromUtf8("開く"), RowStatus::Replaced).previous = cp.fromUtf8("Open");
    const Row& row = table.at(0);
    for (const char* needle : {"ids_o", "開く", "OPEN", "pen"}) {
        EXPECT_TRUE(TextSearch(needle, cp).occursIn(row)) << needle;
    }
    for (const char* needle : {"全置", "閉じる", "open開く"}) {  // not the status, not across texts
        EXPECT_FALSE(TextSearch(needle, cp).occursIn(row)) << needle;
    }
}

// A table whose rows are "x" where `marks` has an "x", "-" elsewhere.
RowTable markedRows(const CodePage& cp, const std::string& marks)
{
    RowTable table(cp);
    for (char mark : marks) {
        table.append("IDS_" + std::to_string(table.count()), std::string(1, mark));
    }
    return table;
}

TEST(FindRow, GoesFromTheCurrentRowAndRoundTheEnds)
{
    struct Case {
        const char* marks;
        std::optional<std::size_t> from;
        SearchDirection direction;
        std::optional<std::size_t> found;
        bool wrapped;
    };
    constexpr auto kForward = SearchDirection::Forward;
    constexpr auto kBackward = SearchDirection::Backward;
    constexpr auto kNone = std::nullopt;
    const Case cases[] = {
        {"-x-x-", kNone, kForward, 1, false},   // no current row: from the top
        {"-x-x-", kNone, kBackward, 3, false},  // or from the bottom
        {"x---x", kNone, kForward, 0, false},   // the top row itself
        {"x---x", kNone, kBackward, 4, false},
        {"-x-x-", 1, kForward, 3, false},  // the current row is not found again first
        {"-x-x-", 3, kBackward, 1, false},
        {"-x-x-", 3, kForward, 1, true},  // round the bottom
        {"-x-x-", 4, kForward, 1, true},
        {"-x-x-", 1, kBackward, 3, true},  // round the top
        {"-x-x-", 0, kBackward, 3, true},
        {"--x--", 2, kForward, 2, true},  // only the current row: found last
        {"--x--", 2, kBackward, 2, true},
        {"-----", 2, kForward, kNone, false},
        {"-----", kNone, kBackward, kNone, false},
        {"", kNone, kForward, kNone, false},
    };
    const CodePage cp;
    for (const Case& c : cases) {
        const RowTable table = markedRows(cp, c.marks);
        const std::optional<FoundRow> found =
            findRow(table, c.from, c.direction, [](const Row& row) { return row.text == "x"; });
        const std::string what = std::string(c.marks) + " from " +
                                 (c.from ? std::to_string(*c.from) : "none") +
                                 (c.direction == kForward ? " forward" : " backward");
        ASSERT_EQ(found.has_value(), c.found.has_value()) << what;
        if (found) {
            EXPECT_EQ(found->position, *c.found) << what;
            EXPECT_EQ(found->wrapped, c.wrapped) << what;
        }
    }
}

TEST(FindRow, TellsRowsWithFindingsAndRowsTheMergeChanged)
{
    const CodePage cp;
    RowTable table(cp);
    for (RowStatus status :
         {RowStatus::None, RowStatus::Identical, RowStatus::Replaced, RowStatus::Partial, RowStatus::Added}) {
        table.append("IDS_" + std::to_string(table.count()), "text", status);
    }
    table.at(3).findings = checkBit(Check::Escape);
    std::vector<bool> changed;
    std::vector<bool> withFindings;
    for (const Row& row : table.rows()) {
        changed.push_back(isChangedByMerge(row));
        withFindings.push_back(hasFindings(row));
    }
    EXPECT_EQ(changed, std::vector<bool>({false, false, true, true, true}));
    EXPECT_EQ(withFindings, std::vector<bool>({false, false, false, true, false}));
}

}  // namespace
}  // namespace quillane
