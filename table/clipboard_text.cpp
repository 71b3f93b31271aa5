#include "table/clipboard_text.h"

#include "files/str_file.h"
#include "table/row_table.h"

namespace quillane {

namespace {

void appendLine(std::string& text, std::string_view line)
{
    text += line;
    text += "\r\n";
}

}  // namespace

std::string copySelectedRows(const RowTable& table, CopyMode mode)
{
    std::string text;
    if (mode == CopyMode::StrForm) {
        // The header counts the blocks that follow, so it is written only when there is one.
        std::size_t copied = table.selectedCount();
        if (copied == 0)
            return text;
        appendLine(text, "TXT");
        appendLine(text, strCountLine(copied));
    }
    for (const Row& row : table.rows()) {
        if (!row.selected)
            continue;
        switch (mode) {
            case CopyMode::Ids:
                appendLine(text, row.id);
                break;
            case CopyMode::PreviousTexts:
                appendLine(text, row.previous);
                break;
            case CopyMode::CurrentTexts:
                appendLine(text, row.text);
                break;
            case CopyMode::StrForm:
                appendLine(text, "StringInfo");
                appendLine(text, strIdLine(row.id));
                appendLine(text, strValueLine(row.text));
                break;
            case CopyMode::CsvForm:
                appendLine(text, quoted(row.id) + "," + quoted(row.previous) + "," + quoted(row.text));
                break;
        }
    }
    return text;
}

}  // namespace quillane
