// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a drop and merging it into a table with each allocation failing in turn: the drop
// of an STR file, a delimited file and a second STR file, its string entries and pairs merged
// on the merge's own thread and, into a table large enough for it, on two threads.

#include <gtest/gtest.h>

#include <optional>

#include "alloc/allocation_loop.h"
#include "alloc/table_state.h"
#include "merge/drop_processing.h"
#include "merge/partial_results.h"
#include "platform/code_page.h"
#include "platform/text_comparison.h"
#include "support/operation_ended.h"
#include "support/recording_feedback.h"
#include "support/str_text.h"
#include "support/temp_dir.h"

namespace quillane {
namespace {

using test::FailedRun;
using test::RecordingFeedback;

std::vector<std::string> linesOf(const EntryList& entries)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < entries.count(); ++i) {
        lines.emplace_back(entries.lineAt(i));
    }
    return lines;
}

class DropAllocations : public testing::Test {
protected:
    DropAllocations()
    {
        m_drop = {
            m_dir.write("first.str", test::strText({{"IDS_ROW1", "new one"},
                                                    {"IDS_ROW2", "\x83\x65\x83\x58\x83\x67 Cancel 2 OK"},
                                                    {"IDS_NEW", "added"}})),
            m_dir.write("pairs.csv",
                        "Cancel,\x83\x4C\x83\x83\x83\x93\x83\x5A\x83\x8B\r\n"
                        "OK,\x82\xa8\x82\xAB\r\n\"a,b\",c\r\n"),
            m_dir.write("second.str", test::strText({{"IDS_ROW1", "newer one"}, {"IDS_ROW3", "three"}}))};
    }

    // The merge of the drop into a table of `rows` rows, with each allocation of the merge
    // failing in turn (`samples` == 0) or sampled.
    void mergeWithFailures(std::size_t rows, std::size_t samples)
    {
        const EntryList combined = readDroppedFiles(m_drop, m_comparison, m_feedback);
        EntryList entries;
        std::optional<RowTable> table;
        const auto prepare = [&] {
            table.emplace(m_codePage);
            test::fillTable(*table, rows);
            entries = combined;
            m_feedback = {};
        };
        const auto merge = [&] { applyMergeList(entries, *table, m_comparison, m_feedback); };
        prepare();
        const std::vector<std::string> before = test::tableState(*table);
        merge();
        const std::vector<std::string> merged = test::tableState(*table);
        const auto check = [&](const FailedRun& run) {
            EXPECT_TRUE(test::endedAsItMust(run, test::tableState(*table), before, merged));
            EXPECT_TRUE(test::operationEnded(m_feedback, *table, 1));
        };
        if (samples == 0) {
            EXPECT_GT(test::failEachAllocation(prepare, merge, check), 10u);
        } else {
            test::failSampledAllocations(samples, prepare, merge, check);
        }
    }

    const CodePage m_codePage;
    const TextComparison m_comparison{m_codePage, "ja"};
    RecordingFeedback m_feedback;
    test::TempDir m_dir;
    std::vector<std::string> m_drop;
};

TEST_F(DropAllocations, ReadingFailsWithTheMemoryMessage)
{
    const std::vector<std::string> expected = linesOf(readDroppedFiles(m_drop, m_comparison, m_feedback));
    std::vector<std::string> lines;
    const std::size_t runs = test::failEachAllocation(
        [&] { lines.clear(); }, [&] { lines = linesOf(readDroppedFiles(m_drop, m_comparison, m_feedback)); },
        [&](const FailedRun& run) {
            EXPECT_TRUE(test::endedAsItMust(run, lines, std::vector<std::string>{}, expected));
        });
    EXPECT_GT(runs, 10u);
    EXPECT_EQ(lines, expected);
}

TEST_F(DropAllocations, MergeOnOneThreadFailsWithTheMemoryMessage)
{
    mergeWithFailures(20, 0);
}

TEST_F(DropAllocations, MergeOnTwoThreadsFailsWithTheMemoryMessage)
{
    mergeWithFailures(PartialResults::kRowsWorthASecondThread + 100, 150);
}

}  // namespace
}  // namespace quillane
