// SPDX-License-Identifier: GPL-3.0-or-later
// A merge applies wholly or not at all: whatever step it fails at, or is stopped at, the table
// is as it was before, every field of every row, in the same order, with no row added; and it
// merges again as if nothing had happened.

#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "files/entry_list.h"
#include "merge/apply_merge_list.h"
#include "merge/partial_results.h"
#include "platform/code_page.h"
#include "platform/failure.h"
#include "platform/text_comparison.h"
#include "support/entry_lines.h"
#include "support/failing_feedback.h"
#include "support/operation_ended.h"
#include "support/recording_feedback.h"
#include "support/row_lines.h"
#include "table/row_table.h"

namespace quillane {
namespace {

using Lines = std::vector<std::string>;

// Every field of every row, in order.
Lines everyField(const RowTable& table)
{
    Lines lines;
    for (const Row& row : table.rows()) {
        lines.push_back(formatRowNumber(row.number) + "|" + std::string(statusWordUtf8(row.status)) + "|" +
                        std::to_string(row.findings) + "|" + (row.selected ? "s" : "-") + "|" + row.id + "|" +
                        row.text + "|" + row.previous);
    }
    return lines;
}

// The two kinds of fault a merge meets: a failure (a stop by a termination signal is one) and
// memory that runs out.
std::vector<std::exception_ptr> faults()
{
    return {std::make_exception_ptr(Failure("終了が求められたため、処理を中断しました")),
            std::make_exception_ptr(std::bad_alloc())};
}

class MergeUndoTest : public ::testing::Test {
protected:
    void merge(RowTable& target, Feedback& feedback) const
    {
        EntryList combined = test::listOf(drop);
        applyMergeList(combined, target, cmp, feedback);
    }

    // The table before a merge without a fault and after it, and the yields the merge made.
    struct CleanMerge {
        Lines before;
        Lines merged;
        int yields;
    };
    CleanMerge mergeWithoutFault() const
    {
        RowTable merged = table;
        test::RecordingFeedback feedback;
        merge(merged, feedback);
        return {everyField(table), everyField(merged), feedback.yields};
    }

    // Makes the merge fail at its `failingYield`th yield with each fault in turn, and checks
    // that the table is then as it was, that the merge ended as every operation does, that no
    // result line of an undone merge is shown, and that merging again gives the clean result.
    void expectUndoneWhenFailingAt(int failingYield, const CleanMerge& clean) const
    {
        SCOPED_TRACE("failing at yield " + std::to_string(failingYield));
        for (const std::exception_ptr& fault : faults()) {
            RowTable failed = table;
            test::FailingFeedback failing(failingYield, fault);
            try {
                merge(failed, failing);
                ADD_FAILURE() << "the merge got through";
            } catch (const std::exception& caught) {
                try {
                    std::rethrow_exception(fault);
                } catch (const std::exception& expected) {
                    EXPECT_STREQ(caught.what(), expected.what());
                }
            }
            EXPECT_EQ(everyField(failed), clean.before);
            EXPECT_TRUE(test::operationEnded(failing, failed, 1));
            EXPECT_NE(failing.status.rfind("読込：", 0), 0u) << failing.status;

            SilentFeedback silent;
            merge(failed, silent);
            EXPECT_EQ(everyField(failed), clean.merged);
        }
    }

    CodePage cp{932};
    TextComparison cmp{cp, "ja"};
    RowTable table{cp};
    Lines drop;
};

// A table as earlier loads, merges, deletes and clicks left it: every status with its previous
// text and findings, a row number that repeats after a delete, rows selected, and the rows in
// ID order, which the merge's sort by row number changes. The drop replaces rows whole, finds
// one identical, adds rows, and has a pair that changes the rows it does not name.
class SmallMergeUndoTest : public MergeUndoTest {
protected:
    SmallMergeUndoTest()
    {
        test::appendRows(table, {{"IDS_D", "d"}, {"MSG_C", "c ab"}, {"IDS_X", "gone"}, {"IDS_B", "b"}});
        table.at(2).selected = true;
        table.deleteSelected();  // the next row is numbered 4 again
        test::appendRows(table, {{"IDS_A", "a"}, {"MSG_E", "e ab ab"}, {"IDS_F", "f"}});
        setStatus(0, RowStatus::Replaced, "d before", checkBit(Check::Format));
        setStatus(1, RowStatus::Partial, "c before", checkBit(Check::Blank) | checkBit(Check::Escape));
        setStatus(2, RowStatus::Identical, "", 0);
        setStatus(3, RowStatus::Added, "", 0);
        table.at(1).selected = true;
        table.at(4).selected = true;
        table.clickColumn(Column::Id);
        drop = {"IDS_D=new d", "IDS_B=b", "IDS_A=new a", "IDS_NEW=added", "IDS_NEW2=added too", "ab=Z"};
    }

    void setStatus(std::size_t position, RowStatus status, const std::string& previous, std::uint8_t findings)
    {
        Row& row = table.at(position);
        row.status = status;
        row.previous = previous;
        row.findings = findings;
    }
};

TEST_F(SmallMergeUndoTest, AFailureAtAnyStepLeavesTheTableAsItWas)
{
    const CleanMerge clean = mergeWithoutFault();
    ASSERT_EQ(clean.merged.size(), clean.before.size() + 2);
    ASSERT_GT(clean.yields, 20);  // every entry classified, every row replaced, added or scanned

    for (int failingYield = 1; failingYield <= clean.yields; ++failingYield) {
        expectUndoneWhenFailingAt(failingYield, clean);
    }
}

// A table large enough for the scan's second thread, in descending row-number order, with
// statuses, previous texts and a selection: every tenth row is named by a string entry that
// replaces its text, the others have a text that the pair "ab=Z" changes, and three rows are
// added.
class ThreadedMergeUndoTest : public MergeUndoTest {
protected:
    static constexpr int kRows = 5000;
    static_assert(kRows >= PartialResults::kRowsWorthASecondThread);

    ThreadedMergeUndoTest()
    {
        drop = {"ab=Z", "IDS_NEW1=1", "IDS_NEW2=2", "IDS_NEW3=3"};
        for (int i = 0; i < kRows; ++i) {
            const bool named = i % 10 == 0;
            const std::string id = (named ? "IDS_" : "MSG_") + std::to_string(i);
            Row& row = table.append(id, named ? "old" : "xabx");
            if (named) {
                drop.push_back(id + "=new");
            }
            if (i % 3 == 0) {
                row.status = RowStatus::Partial;
                row.previous = "before " + std::to_string(i);
                row.findings = checkBit(Check::Accelerator);
            }
            row.selected = i % 7 == 0;
        }
        table.clickColumn(Column::RowNumber);
        table.clickColumn(Column::RowNumber);  // descending
    }
};

// Sampled through every pass, a stop while the second thread scans among them.
TEST_F(ThreadedMergeUndoTest, AFailureAtAnyStepLeavesTheTableAsItWas)
{
    const CleanMerge clean = mergeWithoutFault();
    ASSERT_EQ(clean.merged.size(), clean.before.size() + 3);

    constexpr int kSamples = 40;
    for (int sample = 0; sample < kSamples; ++sample) {
        expectUndoneWhenFailingAt(1 + sample * (clean.yields - 1) / (kSamples - 1), clean);
    }
}

}  // namespace
}  // namespace quillane
