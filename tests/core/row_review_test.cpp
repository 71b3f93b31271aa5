#include <gtest/gtest.h>

#include "files/entry_list.h"
#include "merge/apply_merge_list.h"
#include "merge/restore_rows.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "platform/text_comparison.h"
#include "review/row_review.h"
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

    EXPECT_EQ(reviewRows(table, cp), 2u);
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
    reviewRows(table, cp);
    ASSERT_EQ(rowsWithFindings(table), 2u);

    SilentFeedback feedback;
    restoreRows(table, false, feedback);
    EXPECT_EQ(table.at(0).findings, checkBit(Check::Format));
    EXPECT_EQ(table.at(1).findings, 0);
    restoreRows(table, true, feedback);
    EXPECT_EQ(rowsWithFindings(table), 0u);

    addRow(table, RowStatus::Replaced, "%s", "x");
    ASSERT_EQ(reviewRows(table, cp), 1u);
    EntryList nothing;
    applyMergeList(nothing, table, TextComparison(cp), feedback);  // every status goes
    EXPECT_EQ(rowsWithFindings(table), 0u);
}

}  // namespace
}  // namespace quillane
