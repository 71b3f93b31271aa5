// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

#include "table/sort_key.h"

namespace quillane {

// A byte as the row sort counts it: "a"-"z" as "A"-"Z", every other byte as its own unsigned value.
inline unsigned char sortByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

// Byte by byte as sortByte counts them; a text that begins the other goes first.
int compareSortTexts(std::string_view a, std::string_view b);

// A number that orders row numbers as compareSortTexts orders their "%4d" texts (so 10000
// comes before 9999): four bits per character of the text, its end the lowest.
std::uint64_t rowNumberOrder(std::int32_t number);

// Negative when A goes before B under `key`: by the texts of the key's column (columnText), the
// row numbers compared through rowNumberOrder.
int compareRows(const Row& a, const Row& b, SortKey key, const StatusWords& words);

}  // namespace quillane
