// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "table/row.h"

namespace quillane {

// The columns of the row list, left to right.
enum class Column : std::uint8_t { RowNumber, Status, Id, CurrentText, PreviousText };

// Every column in the order the list shows them: what counts and walks the columns.
inline constexpr std::array kColumns = {Column::RowNumber, Column::Status, Column::Id, Column::CurrentText,
                                        Column::PreviousText};

// A row's text in a column, as a sort compares it, the row listing writes it and a copy of the
// column copies it, in the table code page: the row number as its "%4d" text (made in
// `buffer`), the status word from `words`, or the ID, current or previous text as held.
std::string_view columnText(const Row& row, Column column, const StatusWords& words, char (&buffer)[16]);

}  // namespace quillane
