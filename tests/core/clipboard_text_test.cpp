#include "table/clipboard_text.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "support/str_text.h"
#include "table/row_table.h"

namespace quillane {
namespace {

class ClipboardText : public testing::Test {
protected:
    // Appends a row and selects it when asked.
    void addRow(std::string id, std::string text, std::string previous, bool selected)
    {
        Row& row = table.append(std::move(id), std::move(text));
        row.previous = std::move(previous);
        row.selected = selected;
    }

    CodePage codePage;
    RowTable table{codePage};
};

TEST_F(ClipboardText, NoSelectedRowGivesNoTextInAnyMode)
{
    addRow("IDS_A", "a", "", false);
    for (CopyMode mode : {CopyMode::Ids, CopyMode::PreviousTexts, CopyMode::CurrentTexts, CopyMode::StrForm,
                          CopyMode::CsvForm})
        EXPECT_EQ(copySelectedRows(table, mode), "") << static_cast<int>(mode);
}

TEST_F(ClipboardText, PlainModesCopyTheSelectedRowsInDisplayOrderUnquoted)
{
    addRow("IDS_1", "say \"hi\"", "", true);
    addRow("IDS_2", "skipped", "old2", false);
    addRow("IDS_3", "", "old, \"3\"", true);
    EXPECT_EQ(copySelectedRows(table, CopyMode::Ids), "IDS_1\r\nIDS_3\r\n");
    EXPECT_EQ(copySelectedRows(table, CopyMode::PreviousTexts), "\r\nold, \"3\"\r\n");
    EXPECT_EQ(copySelectedRows(table, CopyMode::CurrentTexts), "say \"hi\"\r\n\r\n");
}

TEST_F(ClipboardText, StrFormIsAnStrFileOfTheSelectedRows)
{
    addRow("IDS_ONE", "first \"quoted\"", "previous is not copied", true);
    EXPECT_EQ(copySelectedRows(table, CopyMode::StrForm),
              test::strText({{"IDS_ONE", "first \"\"quoted\"\""}}));

    addRow("IDS_SKIPPED", "x", "", false);
    addRow("", "", "", true);
    EXPECT_EQ(copySelectedRows(table, CopyMode::StrForm),
              test::strText({{"IDS_ONE", "first \"\"quoted\"\""}, {"", ""}}));
}

TEST_F(ClipboardText, CsvFormPutsThePreviousTextBeforeTheCurrentText)
{
    addRow("IDS_A", "new", "old", true);
    addRow("IDS_\"Q\"", "", "a,\tb", true);
    EXPECT_EQ(copySelectedRows(table, CopyMode::CsvForm),
              "\"IDS_A\",\"old\",\"new\"\r\n"
              "\"IDS_\"\"Q\"\"\",\"a,\tb\",\"\"\r\n");
}

TEST_F(ClipboardText, FollowsTheOrderOfASort)
{
    addRow("IDS_B", "b", "", true);
    addRow("IDS_A", "a", "", true);
    table.clickColumn(Column::Id);
    EXPECT_EQ(copySelectedRows(table, CopyMode::Ids), "IDS_A\r\nIDS_B\r\n");
}

TEST_F(ClipboardText, ShiftJisTextIsCopiedByteForByte)
{
    // "表" ends in 0x5C and "ソ" in 0x5C too: bytes that look like ASCII must pass unchanged.
    addRow("IDS_JA", "\x95\x5c\x83\x5c\x22", "", true);
    EXPECT_EQ(copySelectedRows(table, CopyMode::CsvForm), "\"IDS_JA\",\"\",\"\x95\x5c\x83\x5c\x22\x22\"\r\n");
}

}  // namespace
}  // namespace quillane
