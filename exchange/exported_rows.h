// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quillane {

class RowTable;
class TextComparison;
struct Row;

// Which rows an export writes, by what the latest merge did to them.
enum class RowChoice {
    All,
    Changed,    // "全置", "部置", "追加"
    Unchanged,  // every other row
};

struct ExportedRows {
    std::vector<const Row*> rows;       // in display order
    std::size_t duplicatesLeftOut = 0;  // chosen rows whose ID an earlier chosen row had
};

// The chosen rows in display order, each ID once: PO and XLIFF name an entry by its ID, so of
// the rows whose IDs the merge would take for one (`comparison`), the first is kept.
ExportedRows chooseExportedRows(const RowTable& table, RowChoice choice, const TextComparison& comparison);

// "書出件数：<n>", the rows an export wrote.
std::string exportCountText(std::size_t rows);
// What an export says of the rows it left out for their IDs.
std::string duplicateIdsLeftOutText(std::size_t rows);

}  // namespace quillane
