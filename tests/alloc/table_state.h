// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "support/row_lines.h"
#include "table/row_table.h"

namespace quillane::test {

// Every field of every row, the selection too, to see that a failed operation left the table
// exactly as it was.
inline std::vector<std::string> tableState(const RowTable& table)
{
    std::vector<std::string> lines = rowLines(table);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i] += table.at(i).selected ? "|selected" : "|-";
    }
    return lines;
}

// A table of `count` rows in the table code page, every third selected and every fifth
// replaced before, whose texts hold "Cancel" and "OK" for pairs to find.
inline void fillTable(RowTable& table, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        Row& row = table.append("IDS_ROW" + std::to_string(i),
                                "\x83\x65\x83\x58\x83\x67 Cancel " + std::to_string(i) + " OK");
        row.selected = i % 3 == 0;
        if (i % 5 == 0) {
            row.previous = "old " + std::to_string(i);
            row.status = RowStatus::Replaced;
        }
    }
}

}  // namespace quillane::test
