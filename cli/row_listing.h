#pragma once

#include <string>

namespace quillane {

class RowTable;

// The rows in display order, one line each: row number ("%4d"), status, ID, current text and
// previous text, each quoted, separated by commas, ended by CR LF; bytes as held.
std::string listRows(const RowTable& table);

}  // namespace quillane
