// SPDX-License-Identifier: GPL-3.0-or-later
// The commands on a loaded table with each allocation failing in turn: a click on each
// column's header (a sort) and each text the copy commands put on the clipboard.

#include <gtest/gtest.h>

#include "alloc/allocation_loop.h"
#include "alloc/table_state.h"
#include "platform/code_page.h"
#include "table/clipboard_text.h"
#include "table/row_table.h"

namespace quillane {
namespace {

using test::endedAsItMust;
using test::FailedRun;

class TableCommandAllocations : public testing::Test {
protected:
    TableCommandAllocations() { test::fillTable(m_table, 30); }

    const CodePage m_codePage;
    RowTable m_table{m_codePage};
};

TEST_F(TableCommandAllocations, SortFailsWithTheMemoryMessageAndKeepsTheOrder)
{
    for (const Column column : kColumns) {
        SCOPED_TRACE("column " + std::to_string(static_cast<int>(column)));
        // The first click sorts ascending, the one that fails would sort descending.
        m_table.clickColumn(column);
        const std::vector<std::string> before = test::tableState(m_table);
        RowTable expected(m_codePage);
        std::vector<Row> rows = m_table.rows();
        expected.swapRows(rows);
        expected.sortByKey({column, SortDirection::Descending});
        const std::vector<std::string> sorted = test::tableState(expected);
        ASSERT_NE(sorted, before);
        // Each run that fails leaves the rows as before and the next click still descending;
        // the run that succeeds ends the loop.
        test::failEachAllocation(
            [] {}, [&] { m_table.clickColumn(column); },
            [&](const FailedRun& run) {
                EXPECT_TRUE(endedAsItMust(run, test::tableState(m_table), before, sorted));
                EXPECT_FALSE(m_table.isUpdating());
            });
        EXPECT_EQ(test::tableState(m_table), sorted);
    }
}

TEST_F(TableCommandAllocations, EachClipboardTextFailsWithTheMemoryMessage)
{
    const std::vector<std::string> before = test::tableState(m_table);
    std::vector<std::function<std::string()>> texts = {
        [&] { return copySelectedRows(m_table, CopyForm::Str); },
        [&] { return copySelectedRows(m_table, CopyForm::Csv); }};
    for (const Column column : kColumns) {
        texts.emplace_back([&, column] { return copySelectedTexts(m_table, column); });
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE("text " + std::to_string(i));
        const std::string expected = texts[i]();
        std::string text;
        const std::size_t runs =
            test::failEachAllocation([&] { text.clear(); }, [&] { text = texts[i](); },
                                     [&](const FailedRun& run) {
                                         EXPECT_TRUE(endedAsItMust(run, text, std::string(), expected));
                                         EXPECT_EQ(test::tableState(m_table), before);
                                     });
        EXPECT_GT(runs, 0u);
        EXPECT_EQ(text, expected);
    }
}

}  // namespace
}  // namespace quillane
