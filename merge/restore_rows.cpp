// SPDX-License-Identifier: GPL-3.0-or-later
#include "merge/restore_rows.h"

#include <string>
#include <vector>

#include "platform/feedback.h"
#include "table/row_table.h"

namespace quillane {

namespace {

// Undoes what the latest merge did to one row. False when the row was added and must go.
bool restoreRow(Row& row)
{
    switch (row.status) {
        case RowStatus::Added:
            return false;
        case RowStatus::Replaced:
        case RowStatus::Partial:
            row.text = std::move(row.previous);
            row.previous.clear();
            break;
        case RowStatus::Identical:
            row.previous.clear();
            break;
        case RowStatus::None:
            break;
    }
    row.status = RowStatus::None;
    row.findings = 0;
    return true;
}

}  // namespace

// Each row is restored on its own, so one pass that keeps the rows in order and drops the
// added ones gives what a walk from the last row to the first gives, without moving the rows
// behind each deleted one.
void restoreRows(RowTable& table, bool all, Feedback& feedback)
{
    BatchedUpdate update(table);
    feedback.setStatus("復元");
    std::vector<Row> rows;
    table.swapRows(rows);
    std::size_t visited = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (all || rows[i].selected) {
            ++visited;
            if (!restoreRow(rows[i])) {
                continue;
            }
        }
        if (kept != i) {
            rows[kept] = std::move(rows[i]);
        }
        ++kept;
    }
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(kept), rows.end());
    table.swapRows(rows);
    feedback.beep();
    feedback.setStatus("復元：" + std::to_string(visited));
}

}  // namespace quillane
