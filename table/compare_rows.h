#pragma once

#include <string_view>

#include "table/row.h"

namespace quillane {

// Byte by byte with only "a"-"z" folded to "A"-"Z"; a text that begins the other goes first.
int compareSortTexts(std::string_view a, std::string_view b);

// Negative when A goes before B under sort key k: |k| <= 1 by row number (as its "%4d"
// text), else by field |k| - 2 (status, ID, current text, previous text); descending for k < 0.
// Statuses compare by the bytes of their words in the table code page.
int CompareRows(const Row& a, const Row& b, int key, const StatusWords& words);

}  // namespace quillane
