// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quillane {

class RowTable;

// The rows in display order, one line each: the row's text in every column of the list (row
// number "%4d", status, ID, current text, previous text), each quoted, separated by commas,
// ended by CR LF; bytes as held.
std::string listRows(const RowTable& table);

}  // namespace quillane
