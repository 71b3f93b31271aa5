// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "files/entry_list.h"
#include "merge/apply_merge_list.h"
#include "merge/restore_rows.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "platform/text_comparison.h"
#include "review/row_review.h"
#include "review/text_checks.h"
#include "review/token_free_bytes.h"
#include "table/row_table.h"

namespace quillane {
namespace {

// "ソ" in Shift-JIS is 0x83 0x5C: its trail byte is a backslash.
const std::string kSo = "\x83\x5c";

Row& addRow(RowTable& table, RowStatus status, const std::string& previous, const std::string& text)
{
    Row& row = table.append("IDS_" + std::to_string(table.count()), text, status);
    row.previous = previous;
    return row;
}

TEST(RowReview, ChecksTheRowsWhoseTextAMergeChanged)
{
    const CodePage cp;
    RowTable table(cp);
    addRow(table, RowStatus::Replaced, "%s files", "files");
    addRow(table, RowStatus::Partial, "&File", "x ");
    addRow(table, RowStatus::Replaced, kSo + "n", kSo + "x");  // decoded, no "\n" on either side
    addRow(table, RowStatus::Replaced, "", "%s");              // no previous text: not checked
    addRow(table, RowStatus::Identical, "%s", "x");
    addRow(table, RowStatus::Added, "%s", "x");
    addRow(table, RowStatus::None, "%s", "x");

    SilentFeedback feedback;
    EXPECT_EQ(reviewRows(table, cp, feedback), 2u);
    EXPECT_EQ(table.at(0).findings, checkBit(Check::Format));
    EXPECT_EQ(table.at(1).findings, checkBit(Check::Accelerator) | checkBit(Check::Blank));
    for (std::size_t i = 2; i < table.count(); ++i) {
        EXPECT_EQ(table.at(i).findings, 0) << i;
    }
    EXPECT_EQ(rowsWithFindings(table), 2u);

    const std::vector<Finding> findings = findingsOfRow(table.at(1), cp);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].detail, "-&F");
    EXPECT_EQ(findings[1].detail, "trailing");
}

TEST(RowReview, FindingsGoWithTheStatus)
{
    const CodePage cp;
    RowTable table(cp);
    addRow(table, RowStatus::Replaced, "%s", "x");
    addRow(table, RowStatus::Replaced, "%d", "y").selected = true;
    SilentFeedback feedback;
    reviewRows(table, cp, feedback);
    ASSERT_EQ(rowsWithFindings(table), 2u);

    restoreRows(table, false, feedback);
    EXPECT_EQ(table.at(0).findings, checkBit(Check::Format));
    EXPECT_EQ(table.at(1).findings, 0);
    restoreRows(table, true, feedback);
    EXPECT_EQ(rowsWithFindings(table), 0u);

    addRow(table, RowStatus::Replaced, "%s", "x");
    ASSERT_EQ(reviewRows(table, cp, feedback), 1u);
    EntryList nothing;
    applyMergeList(nothing, table, TextComparison(cp), feedback);  // every status goes
    EXPECT_EQ(rowsWithFindings(table), 0u);
}

// What a review leaves undecoded holds nothing a check looks at: every character of the code
// page, alone or double-byte, whose decoded form holds such a character, or a blank at an end of
// the text, shows it in its bytes.
TEST(RowReview, TextsLeftUndecodedHoldNothingACheckLooksAt)
{
    const auto startsWithBlank = [](const std::string& utf8) {
        return utf8.starts_with(' ') || utf8.starts_with('\t') || utf8.starts_with("\u3000");
    };
    const auto endsWithBlank = [](const std::string& utf8) {
        return utf8.ends_with(' ') || utf8.ends_with('\t') || utf8.ends_with("\u3000");
    };
    for (const int number : {932, 936, 949, 950, 1252}) {
        SCOPED_TRACE(number);
        const CodePage cp(number);
        const TokenFreeBytes tokenFree(cp);
        const auto check = [&](const std::string& character) {
            const std::string decoded = cp.toUtf8(character);
            if (decoded.find_first_of("%{}\\&") != std::string::npos) {
                EXPECT_FALSE(tokenFree.holdsNothingToCheck("x" + character + "x")) << decoded;
            }
            if (startsWithBlank(decoded)) {
                EXPECT_FALSE(tokenFree.holdsNothingToCheck(character + "x")) << decoded;
            }
            if (endsWithBlank(decoded)) {
                EXPECT_FALSE(tokenFree.holdsNothingToCheck("x" + character)) << decoded;
            }
        };
        for (int first = 1; first < 256; ++first) {
            if (!cp.isLeadByte(static_cast<unsigned char>(first))) {
                check(std::string(1, static_cast<char>(first)));
                continue;
            }
            for (int second = 1; second < 256; ++second) {
                check(std::string{static_cast<char>(first), static_cast<char>(second)});
            }
        }
    }
}

// A review decodes only the texts that hold something a check looks at: its findings are those
// of both texts decoded, on random rows of those characters, of double-byte characters whose
// trail byte looks like one, and of a lead byte that joins the next piece.
TEST(RowReview, AgreesWithCheckingBothTextsDecoded)
{
    const CodePage cp;
    const std::string pieces[] = {"%",        "s", "d",        "1",        "$",        "{",    "}",       "0",
                                  "\\",       "n", "&",        "F",        " ",        "\t",   ":",       "a",
                                  "\x81\x40", kSo, "\x95\x5c", "\x83\x7b", "\x83\x7d", "\x81", "\x82\xa0"};
    const RowStatus statuses[] = {RowStatus::Replaced, RowStatus::Partial, RowStatus::Identical,
                                  RowStatus::None};
    std::mt19937 random(11);
    const auto randomText = [&] {
        std::string text;
        for (std::size_t n = random() % 6; n > 0; --n) {
            text += pieces[random() % std::size(pieces)];
        }
        return text;
    };
    RowTable table(cp);
    for (int i = 0; i < 20000; ++i) {
        const RowStatus status = statuses[random() % std::size(statuses)];
        const std::string previous = randomText();
        addRow(table, status, previous, randomText());
    }
    std::size_t expectedRows = 0;
    for (const Row& row : table.rows()) {
        std::vector<Finding> expected;
        if (isReviewed(row)) {
            expected = checkChangedText(cp.toUtf8(row.previous), cp.toUtf8(row.text));
        }
        expectedRows += expected.empty() ? 0 : 1;
        const std::vector<Finding> found = findingsOfRow(row, cp);
        ASSERT_EQ(found.size(), expected.size()) << row.previous << " -> " << row.text;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].check, expected[i].check);
            EXPECT_EQ(found[i].detail, expected[i].detail);
        }
    }
    SilentFeedback feedback;
    std::size_t rowsHandedOn = 0;
    const auto sink = [&](const Row& row, const std::vector<Finding>& findings) {
        ++rowsHandedOn;
        EXPECT_EQ(findings.size(), findingsOfRow(row, cp).size());
    };
    EXPECT_EQ(reviewRows(table, cp, feedback, sink), expectedRows);
    EXPECT_EQ(rowsHandedOn, expectedRows);
    EXPECT_GT(expectedRows, 1000u);  // the random rows do reach the checks
}

}  // namespace
}  // namespace quillane
