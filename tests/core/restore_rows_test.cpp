// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "merge/restore_rows.h"
#include "platform/code_page.h"
#include "support/recording_feedback.h"
#include "support/row_lines.h"
#include "table/row_table.h"

namespace quillane {
namespace {

using Lines = std::vector<std::string>;

// Each test gets a fresh table and feedback, restores all rows or the selected ones, then compares
// whole rows as "number|status|ID|text|previous" lines along with the reported count.
class RestoreRowsTest : public ::testing::Test {
protected:
    // One row of each kind that a merge leaves, numbered 1 to 7.
    void SetUp() override
    {
        struct Merged {
            RowStatus status;
            const char* text;
            const char* previous;
        };
        // The two rows with text under `previous` but no replacement, Identical and None, tell
        // apart a restore that goes by status from one that copies back whatever previous text it
        // finds.
        const Merged rows[] = {
            {RowStatus::Identical, "same", "from an earlier merge"},
            {RowStatus::Replaced, "new", "old"},
            {RowStatus::Partial, "part X", "part x"},
            {RowStatus::Added, "added", ""},
            {RowStatus::None, "untouched", "kept from an earlier merge"},
            {RowStatus::Replaced, "was empty", ""},
            {RowStatus::Added, "added too", ""},
        };
        for (const Merged& row : rows) {
            // `count()` is read before the row is added, so the IDs run from IDS_1 and match the
            // row numbers.
            Row& added = table.append("IDS_" + std::to_string(table.count() + 1), row.text, row.status);
            added.previous = row.previous;
        }
    }

    // Must stay declared before `table`, which is constructed from it.
    CodePage cp{932};
    RowTable table{cp};
    test::RecordingFeedback feedback;
};

TEST_F(RestoreRowsTest, RestoresAllRowsByTheirStatus)
{
    restoreRows(table, true, feedback);
    // Rows 4 and 7 were added by the merge and go; the others keep their numbers. Row 6 gets its
    // empty text back, so an empty previous text is restored too.
    EXPECT_EQ(test::rowLines(table),
              (Lines{"   1||IDS_1|same|", "   2||IDS_2|old|", "   3||IDS_3|part x|",
                     "   5||IDS_5|untouched|kept from an earlier merge", "   6||IDS_6||"}));
    // Counts the rows gone through, the untouched row 5 and the two removed ones included.
    EXPECT_EQ(feedback.status, "復元：7");
    EXPECT_EQ(feedback.statusCalls, 2);  // "復元" first
    EXPECT_EQ(feedback.beeps, 1);

    // A second restore finds nothing to undo but counts the rows again.
    const Lines restored = test::rowLines(table);
    restoreRows(table, true, feedback);
    EXPECT_EQ(test::rowLines(table), restored);
    // Five is what remains of seven after the two added rows went.
    EXPECT_EQ(feedback.status, "復元：5");
}

TEST_F(RestoreRowsTest, RestoresOnlyTheSelectedRows)
{
    // Positions count from 0, so these are rows 2, 4 and 5: one replaced, one added, one the merge
    // left alone.
    for (const std::size_t position : {1, 3, 4}) {
        table.at(position).selected = true;
    }
    restoreRows(table, false, feedback);
    EXPECT_EQ(test::rowLines(table),
              (Lines{"   1|同一|IDS_1|same|from an earlier merge", "   2||IDS_2|old|",
                     "   3|部置|IDS_3|part X|part x", "   5||IDS_5|untouched|kept from an earlier merge",
                     "   6|全置|IDS_6|was empty|", "   7|追加|IDS_7|added too|"}));
    // Restoring a row does not clear its selection.
    EXPECT_TRUE(table.at(1).selected);
    EXPECT_EQ(feedback.status, "復元：3");
}

TEST_F(RestoreRowsTest, NothingSelectedChangesNothing)
{
    const Lines before = test::rowLines(table);
    // With `false` an empty selection means no rows; it does not fall back to all of them, yet the
    // operation still reports and beeps.
    restoreRows(table, false, feedback);
    EXPECT_EQ(test::rowLines(table), before);
    EXPECT_EQ(feedback.status, "復元：0");
    EXPECT_EQ(feedback.beeps, 1);
}

}  // namespace
}  // namespace quillane
