// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/clipboard_text.h"

#include "files/str_file.h"
#include "table/row_table.h"

namespace quillane {

namespace {

// Builds the clipboard text by walking the table in display order and passing over rows that are
// not selected. Each line goes through appendLine, which adds the CR LF, the last line's included.
// The table is only read.
void appendLine(std::string& text, std::string_view line)
{
    text += line;
    text += "\r\n";
}

}  // namespace

std::string copySelectedTexts(const RowTable& table, Column column)
{
    std::string text;
    // Holds the digits behind the view that columnText returns for a row number; the next row
    // overwrites them, so each text is appended at once.
    char number[16];
    for (const Row& row : table.rows()) {
        if (row.selected) {
            appendLine(text, columnText(row, column, table.statusWords(), number));
        }
    }
    return text;
}

std::string copySelectedRows(const RowTable& table, CopyForm form)
{
    std::string text;
    if (form == CopyForm::Str) {
        // The header counts the blocks that follow, so it is written only when there is one.
        const std::size_t copied = table.selectedCount();
        if (copied == 0) {
            return text;
        }
        appendLine(text, "TXT");
        appendLine(text, strCountLine(copied));
    }
    for (const Row& row : table.rows()) {
        if (!row.selected) {
            continue;
        }
        switch (form) {
            case CopyForm::Str:
                appendLine(text, "StringInfo");
                appendLine(text, strIdLine(row.id));
                appendLine(text, strValueLine(row.text));
                break;
            case CopyForm::Csv:
                // The previous text keeps its place even when empty, so that each line has three
                // fields.
                appendLine(text, quoted(row.id) + "," + quoted(row.previous) + "," + quoted(row.text));
                break;
        }
    }
    return text;
}

}  // namespace quillane
