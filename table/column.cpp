// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/column.h"

namespace quillane {

// Picks a row's text for one column as a view, not a copy: it points into the buffer, the words or
// the row, and lasts only while they stay unchanged.
std::string_view columnText(const Row& row, Column column, const StatusWords& words, char (&buffer)[16])
{
    switch (column) {
        case Column::RowNumber:
            return formatRowNumber(row.number, buffer);
        case Column::Status:
            return words[static_cast<std::size_t>(row.status)];
        case Column::Id:
            return row.id;
        case Column::CurrentText:
            return row.text;
        case Column::PreviousText:
            break;
    }
    return row.previous;
}

}  // namespace quillane
