// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/exported_rows.h"
#include "platform/code_page.h"
#include "platform/text_comparison.h"
#include "table/row_table.h"

namespace quillane {
namespace {

// Checks that chooseExportedRows first selects rows by status and then keeps the first row of each
// ID, ignoring letter case and counting the rows it drops. One table with repeated IDs is run
// through the three choices, and the kept rows must come in table order.
TEST(ExportedRows, ChoosesByStatusAndKeepsTheFirstRowOfEachId)
{
    const CodePage codePage(932);
    const TextComparison comparison(codePage, "ja");
    RowTable table(codePage);
    table.append("IDS_A", "a", RowStatus::None);
    table.append("IDS_B", "b", RowStatus::Replaced);
    table.append("ids_a", "a again", RowStatus::Partial);  // the merge takes it for IDS_A
    table.append("IDS_C", "c", RowStatus::Identical);
    table.append("IDS_D", "d", RowStatus::Added);
    table.append("IDS_B", "b again", RowStatus::Replaced);
    table.append(codePage.fromUtf8("ＩＤＳ_Ａ"), "full width", RowStatus::None);  // full width stays apart

    struct Case {
        RowChoice choice;
        std::vector<std::string> texts;
        std::size_t duplicates;
    };
    // Replaced, Partial and Added count as changed, None and Identical as unchanged. With All, "a
    // again" and "b again" drop out of the seven rows, which leaves five and a count of 2.
    const Case cases[] = {
        {RowChoice::All, {"a", "b", "c", "d", "full width"}, 2},
        // Among the changed rows "ids_a" comes first: the row before it is not chosen.
        {RowChoice::Changed, {"b", "a again", "d"}, 1},
        {RowChoice::Unchanged, {"a", "c", "full width"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        const ExportedRows exported = chooseExportedRows(table, c.choice, comparison);
        std::vector<std::string> texts;
        for (const Row* row : exported.rows) {
            // Texts identify the rows here because they are all different, while the IDs repeat.
            texts.push_back(row->text);
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(exported.duplicatesLeftOut, c.duplicates);
    }
}

}  // namespace
}  // namespace quillane
