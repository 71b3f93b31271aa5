// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/clipboard_text.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "support/str_text.h"
#include "table/row_table.h"

namespace quillane {
namespace {

// Checks what copying selected rows of a table yields as bytes: one column as bare lines, or whole
// rows in STR or CSV form. Tests fill the fixture's table through addRow, then compare the copied
// string exactly, CRLF line ends and doubled quotes included. Rows are taken in the table's
// current order, and unselected ones leave no trace.
class ClipboardText : public testing::Test {
protected:
    // Appends a row and selects it when asked.
    void addRow(std::string id, std::string text, std::string previous, bool selected)
    {
        Row& row = table.append(std::move(id), std::move(text));
        row.previous = std::move(previous);
        row.selected = selected;
    }

    // Declared before the table, which is constructed from it; members initialise in this order.
    CodePage codePage;
    RowTable table{codePage};
};

TEST_F(ClipboardText, NoSelectedRowGivesNoText)
{
    addRow("IDS_A", "a", "", false);
    for (const Column column : kColumns) {
        EXPECT_EQ(copySelectedTexts(table, column), "") << static_cast<int>(column);
    }
    for (const CopyForm form : {CopyForm::Str, CopyForm::Csv}) {
        EXPECT_EQ(copySelectedRows(table, form), "") << static_cast<int>(form);
    }
}

TEST_F(ClipboardText, ColumnTextsOfTheSelectedRowsInDisplayOrderUnquoted)
{
    addRow("IDS_1", "say \"hi\"", "", true);
    addRow("IDS_2", "skipped", "old2", false);
    addRow("IDS_3", "", "old, \"3\"", true);
    EXPECT_EQ(copySelectedTexts(table, Column::Id), "IDS_1\r\nIDS_3\r\n");
    // IDS_1 has an empty previous text yet still gives its line end, so the lines of every column
    // pair up with the selected rows.
    EXPECT_EQ(copySelectedTexts(table, Column::PreviousText), "\r\nold, \"3\"\r\n");
    EXPECT_EQ(copySelectedTexts(table, Column::CurrentText), "say \"hi\"\r\n\r\n");
}

TEST_F(ClipboardText, StrFormIsAnStrFileOfTheSelectedRows)
{
    addRow("IDS_ONE", "first \"quoted\"", "previous is not copied", true);
    EXPECT_EQ(copySelectedRows(table, CopyForm::Str), test::strText({{"IDS_ONE", "first \"\"quoted\"\""}}));

    addRow("IDS_SKIPPED", "x", "", false);
    addRow("", "", "", true);
    EXPECT_EQ(copySelectedRows(table, CopyForm::Str),
              test::strText({{"IDS_ONE", "first \"\"quoted\"\""}, {"", ""}}));
}

TEST_F(ClipboardText, CsvFormPutsThePreviousTextBeforeTheCurrentText)
{
    addRow("IDS_A", "new", "old", true);
    addRow("IDS_\"Q\"", "", "a,\tb", true);
    EXPECT_EQ(copySelectedRows(table, CopyForm::Csv),
              "\"IDS_A\",\"old\",\"new\"\r\n"
              "\"IDS_\"\"Q\"\"\",\"a,\tb\",\"\"\r\n");
}

TEST_F(ClipboardText, FollowsTheOrderOfASort)
{
    addRow("IDS_B", "b", "", true);
    addRow("IDS_A", "a", "", true);
    // The rows were appended as B, A; after the click the copy gives A, B.
    table.clickColumn(Column::Id);
    EXPECT_EQ(copySelectedTexts(table, Column::Id), "IDS_A\r\nIDS_B\r\n");
}

TEST_F(ClipboardText, ShiftJisTextIsCopiedByteForByte)
{
    // "表" ends in 0x5C and "ソ" in 0x5C too: bytes that look like ASCII must pass unchanged.
    addRow("IDS_JA", "\x95\x5c\x83\x5c\x22", "", true);
    // The text's last byte, 0x22, is a real quote: it is doubled, and the closing quote of the
    // field follows it.
    EXPECT_EQ(copySelectedRows(table, CopyForm::Csv), "\"IDS_JA\",\"\",\"\x95\x5c\x83\x5c\x22\x22\"\r\n");
}

}  // namespace
}  // namespace quillane
