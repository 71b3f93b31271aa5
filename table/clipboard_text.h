// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "table/column.h"

namespace quillane {

class RowTable;

// What the copy commands put on the clipboard: the selected rows in display order, every line
// ended by CR LF, bytes in the table code page; empty when no row is selected.

// Each row's text in `column` (columnText) on a line of its own.
std::string copySelectedTexts(const RowTable& table, Column column);

// Whole rows: as an STR file, or as CSV lines of ID, previous text and current text.
enum class CopyForm { Str, Csv };
std::string copySelectedRows(const RowTable& table, CopyForm form);

}  // namespace quillane
