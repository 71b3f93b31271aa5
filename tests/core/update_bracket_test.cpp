// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever changes the rows opens the table's update bracket once, around its own work, so
// that a view refreshes once whoever calls it; and the progress an operation shows is hidden
// on every way out, in the order the operation ends with.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "files/entry_list.h"
#include "merge/apply_merge_list.h"
#include "merge/restore_rows.h"
#include "platform/code_page.h"
#include "platform/failure.h"
#include "platform/text_comparison.h"
#include "review/row_review.h"
#include "support/entry_lines.h"
#include "support/recording_feedback.h"
#include "support/str_text.h"
#include "support/temp_dir.h"
#include "table/row_table.h"
#include "table/table_file.h"

namespace quillane {
namespace {

using Events = std::vector<std::string>;

// Logs the bracket, the progress, the beeps and the status lines without an item (the lines an
// operation ends with; those set once per row name the row). Its yields can fail, to end an
// operation half way.
class EventLog : public RowTableObserver, public test::RecordingFeedback {
public:
    void tableUpdateBegins() override { events.push_back("begin"); }
    void tableUpdateEnds() override { events.push_back("end"); }
    void showProgress() override
    {
        events.push_back("show");
        RecordingFeedback::showProgress();
    }
    void hideProgress() override
    {
        events.push_back("hide");
        RecordingFeedback::hideProgress();
    }
    void beep() override
    {
        events.push_back("beep");
        RecordingFeedback::beep();
    }
    void setStatus(std::string_view label, std::string_view item) override
    {
        if (item.empty()) {
            events.push_back(std::string(label));
        }
        RecordingFeedback::setStatus(label, item);
    }
    void yield() override
    {
        if (failsAtYield) {
            throw Failure("中断");
        }
        RecordingFeedback::yield();
    }

    Events events;
    bool failsAtYield = false;
};

class UpdateBracketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.append("IDS_A", "a").selected = true;
        table.append("IDS_B", "b");
        table.setObserver(&log);
    }

    void merge(const std::vector<std::string>& lines)
    {
        EntryList combined = test::listOf(lines);
        applyMergeList(combined, table, comparison, log);
    }

    CodePage codePage;
    TextComparison comparison{codePage};
    RowTable table{codePage};
    EventLog log;
    test::TempDir dir;
};

TEST_F(UpdateBracketTest, EachChangeOpensOneBracketAroundItsOwnWork)
{
    const std::string file = dir.write("t.str", test::strText({{"IDS_X", "x"}, {"IDS_Y", "y"}}));
    struct Case {
        const char* name;
        std::function<void()> change;
        Events events;
    };
    const Case cases[] = {
        {"merge",
         [&] { merge({"IDS_A=new"}); },
         {"begin", "show", "beep", "hide", "end", "読込：1 同一：0 全置換：1 部分置換：0 追加：0"}},
        {"restore", [&] { restoreRows(table, true, log); }, {"begin", "復元", "beep", "復元：2", "end"}},
        {"column click", [&] { table.clickColumn(Column::Id); }, {"begin", "end"}},
        {"delete selected", [&] { table.deleteSelected(); }, {"begin", "end"}},
        {"load",
         [&] { loadTable(file, table, codePage, log); },
         {"begin", "show", "beep", "読込件数：2", "hide", "end"}},
        {"review", [&] { reviewRows(table, codePage, log); }, {"begin", "show", "hide", "end"}},
        {"delete all", [&] { table.deleteAll(); }, {"begin", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.events.clear();
        c.change();
        EXPECT_EQ(log.events, c.events);
    }
}

// A failure half way ends the operation as success does, short of what it did not reach; a
// merge, which it undoes, shows no result line.
TEST_F(UpdateBracketTest, AFailedOperationClosesWhatItOpenedInTheSameOrder)
{
    const std::string file = dir.write("t.str", test::strText({{"IDS_X", "x"}}));
    log.failsAtYield = true;

    EXPECT_THROW(loadTable(file, table, codePage, log), Failure);
    EXPECT_EQ(log.events, Events({"begin", "show", "hide", "end"}));

    log.events.clear();
    EXPECT_THROW(merge({"IDS_A=new"}), Failure);
    EXPECT_EQ(log.events, Events({"begin", "show", "beep", "hide", "end"}));
    EXPECT_FALSE(table.isUpdating());

    log.events.clear();
    EXPECT_THROW(reviewRows(table, codePage, log), Failure);
    EXPECT_EQ(log.events, Events({"begin", "show", "hide", "end"}));
    EXPECT_FALSE(table.isUpdating());
}

// The review of a large table keeps the window drawn: it yields and steps the progress at every
// row, as the merge does.
TEST_F(UpdateBracketTest, TheReviewYieldsAtEveryRow)
{
    reviewRows(table, codePage, log);
    EXPECT_EQ(log.yields, 2);
    EXPECT_EQ(log.maximum, 2);
    EXPECT_EQ(log.position, 2);
}

}  // namespace
}  // namespace quillane
