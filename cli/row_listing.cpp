// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/row_listing.h"

#include "files/str_file.h"
#include "table/column.h"
#include "table/row_table.h"

namespace quillane {

// Builds the whole listing as one string, with a comma before each column but the first. `number`
// is scratch space for columnText; each cell is appended before the next reuses it.
std::string listRows(const RowTable& table)
{
    std::string out;
    char number[16];
    for (const Row& row : table.rows()) {
        for (const Column column : kColumns) {
            if (column != kColumns.front()) {
                out += ',';
            }
            out += quoted(columnText(row, column, table.statusWords(), number));
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace quillane
