// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "table/row_table.h"

namespace quillane::test {

// Each row as one line "number|status|ID|current text|previous text" (status in UTF-8), so
// that a whole table can be compared with the expected one in one assertion.
inline std::vector<std::string> rowLines(const RowTable& table)
{
    std::vector<std::string> lines;
    for (const Row& row : table.rows()) {
        lines.push_back(formatRowNumber(row.number) + "|" + std::string(statusWordUtf8(row.status)) + "|" +
                        row.id + "|" + row.text + "|" + row.previous);
    }
    return lines;
}

// Appends one unselected row per ID and text, as a load does.
inline void appendRows(RowTable& table, const std::vector<std::pair<std::string, std::string>>& rows)
{
    for (const auto& [id, text] : rows) {
        table.append(id, text);
    }
}

}  // namespace quillane::test
