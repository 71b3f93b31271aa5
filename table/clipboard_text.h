#pragma once

#include <string>

namespace quillane {

class RowTable;

enum class CopyMode { Ids = 0, PreviousTexts = 1, CurrentTexts = 2, StrForm = 3, CsvForm = 4 };

// The clipboard text of the selected rows in display order, every line ended by CR LF, bytes
// in the table code page. Empty when no row is selected.
std::string copySelectedRows(const RowTable& table, CopyMode mode);

}  // namespace quillane
