// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/compare_rows.h"

#include <algorithm>

namespace quillane {

// Decides which of two rows goes first under a sort key. compareRows turns row numbers into
// integers with rowNumberOrder and passes the texts of other columns to compareSortTexts, then
// applies the direction.
int compareSortTexts(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = sortByte(a[i]);
        const unsigned char y = sortByte(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::uint64_t rowNumberOrder(std::int32_t number)
{
    char buffer[16];
    const std::string_view text = formatRowNumber(number, buffer);
    std::uint64_t order = 0;
    for (const char c : text) {
        // The codes rise as the bytes do: space 1, minus 2, digits 3 to 12. None is 0, which is
        // left for the end.
        order = order << 4 | (c == ' ' ? 1u : c == '-' ? 2u : 3u + static_cast<unsigned>(c - '0'));
    }
    // The longest text, "-2147483648", has eleven characters: 44 bits, the end coded as 0.
    return order << (4 * (11 - text.size()));
}

int compareRows(const Row& a, const Row& b, SortKey key, const StatusWords& words)
{
    int result = 0;
    switch (key.column) {
        case Column::RowNumber: {
            const std::uint64_t first = rowNumberOrder(a.number);
            const std::uint64_t second = rowNumberOrder(b.number);
            // Compared, not subtracted: a 64-bit difference need not fit an int.
            result = (first > second) - (first < second);
            break;
        }
        case Column::Status:
        case Column::Id:
        case Column::CurrentText:
        case Column::PreviousText: {
            char first[16];
            char second[16];
            result = compareSortTexts(columnText(a, key.column, words, first),
                                      columnText(b, key.column, words, second));
            break;
        }
    }
    // Rows with equal texts stay equal in both directions.
    return key.direction == SortDirection::Descending ? -result : result;
}

}  // namespace quillane
