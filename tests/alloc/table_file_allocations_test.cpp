// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving a table with each allocation failing in turn.

#include <gtest/gtest.h>

#include <optional>

#include "alloc/allocation_loop.h"
#include "alloc/table_state.h"
#include "platform/code_page.h"
#include "support/recording_feedback.h"
#include "support/str_text.h"
#include "support/temp_dir.h"
#include "table/table_file.h"

namespace quillane {
namespace {

using test::endedAsItMust;
using test::failEachAllocation;
using test::FailedRun;
using test::RecordingFeedback;

// Fails each allocation in turn while an STR file is loaded into a table and while a table is
// saved over an older file. Each test first does the operation once undisturbed to learn the
// expected result, then compares every failing run with the states before and after. The sample
// entries include quoted, empty and 300-character texts, so that short and long strings are both
// allocated.
const std::string kTableText = test::strText({{"IDS_ONE", "\x83\x65\x83\x58\x83\x67"},
                                              {"IDS_TWO", "a \"\"quoted\"\" text"},
                                              {"IDS_THREE", ""},
                                              {"IDS_FOUR", std::string(300, 'x')}});

class TableFileAllocations : public testing::Test {
protected:
    // The table before each run: a few rows with statuses, previous texts and a selection.
    RowTable& freshTable()
    {
        // Destroys the table of the run before and builds a new one in its place, so a reference
        // from an earlier call must not be used after this.
        m_table.emplace(m_codePage);
        test::fillTable(*m_table, 7);
        return *m_table;
    }

    // Declared before the table built from it, so it is destroyed after it.
    const CodePage m_codePage;
    std::optional<RowTable> m_table;
    RecordingFeedback m_feedback;
    test::TempDir m_dir;
};

TEST_F(TableFileAllocations, LoadFailsWithTheMemoryMessageAndKeepsTheTable)
{
    const std::string path = m_dir.write("table.str", kTableText);
    const std::vector<std::string> before = test::tableState(freshTable());
    loadTable(path, *m_table, m_codePage, m_feedback);
    const std::vector<std::string> loaded = test::tableState(*m_table);
    const std::size_t runs = failEachAllocation(
        [&] {
            // A run that succeeded has replaced the rows, so each run needs the starting table
            // again for `before` to hold.
            freshTable();
            m_feedback = {};
        },
        [&] { loadTable(path, *m_table, m_codePage, m_feedback); },
        [&](const FailedRun& run) {
            EXPECT_TRUE(endedAsItMust(run, test::tableState(*m_table), before, loaded));
            // However the load ended, the progress must be hidden again and the batched update
            // closed.
            EXPECT_FALSE(m_feedback.progressVisible);
            EXPECT_FALSE(m_table->isUpdating());
        });
    EXPECT_GT(runs, 10u);
    // The run that ended the loop met no failure and was never checked, so its table is compared
    // here.
    EXPECT_EQ(test::tableState(*m_table), loaded);
}

TEST_F(TableFileAllocations, SaveFailsWithTheMemoryMessageAndLeavesTheOldFileOrTheNewOne)
{
    const std::string path = m_dir.path("table.str");
    const std::string oldBytes = kTableText;
    // One table serves all the saves, because saving only reads it; the check confirms that it
    // stays the same.
    saveTable(path, freshTable(), m_feedback);
    const std::string newBytes = test::readFile(path);
    const std::vector<std::string> before = test::tableState(*m_table);
    const std::size_t runs = failEachAllocation(
        [&] { m_dir.write("table.str", oldBytes); }, [&] { saveTable(path, *m_table, m_feedback); },
        [&](const FailedRun& run) {
            // A save that failed may have written its file whole.
            const std::string bytes = test::readFile(path);
            // The new bytes are accepted after a failure only if they match completely; anything
            // else must equal the old file.
            EXPECT_TRUE(endedAsItMust(run, bytes, bytes == newBytes ? newBytes : oldBytes, newBytes));
            // A temporary file left behind by a failed save would appear as a second name.
            EXPECT_EQ(test::namesIn(m_dir.path("")), std::set<std::string>{"table.str"});
            EXPECT_EQ(test::tableState(*m_table), before);
        });
    EXPECT_GT(runs, 0u);
    EXPECT_EQ(test::readFile(path), newBytes);
}

}  // namespace
}  // namespace quillane
