// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/exported_rows.h"

#include <string>
#include <unordered_set>

#include "platform/text_comparison.h"
#include "table/row_table.h"

namespace quillane {

namespace {

bool isChanged(RowStatus status)
{
    return status == RowStatus::Replaced || status == RowStatus::Partial || status == RowStatus::Added;
}

bool isChosen(const Row& row, RowChoice choice)
{
    switch (choice) {
        case RowChoice::All:
            return true;
        case RowChoice::Changed:
            return isChanged(row.status);
        case RowChoice::Unchanged:
            return !isChanged(row.status);
    }
    return true;
}

}  // namespace

ExportedRows chooseExportedRows(const RowTable& table, RowChoice choice, const TextComparison& comparison)
{
    ExportedRows exported;
    exported.rows.reserve(table.count());
    std::unordered_set<std::string> seenIds;
    seenIds.reserve(table.count());
    for (const Row& row : table.rows()) {
        if (!isChosen(row, choice)) {
            continue;
        }
        if (seenIds.insert(comparison.foldKey(row.id)).second) {
            exported.rows.push_back(&row);
        } else {
            ++exported.duplicatesLeftOut;
        }
    }
    return exported;
}

std::string exportCountText(std::size_t rows)
{
    return "書出件数：" + std::to_string(rows);
}

std::string duplicateIdsLeftOutText(std::size_t rows)
{
    return "ID が前の行と重複する " + std::to_string(rows) + " 行は書き出していません";
}

}  // namespace quillane
