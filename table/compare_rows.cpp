#include "table/compare_rows.h"

#include <algorithm>
#include <cstdlib>

namespace quillane {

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

std::string_view sortField(const Row& row, int key, const StatusWords& words, char (&buffer)[16])
{
    switch (std::abs(key)) {
        case 0:
        case 1:
            return formatRowNumber(row.number, buffer);
        case 2:
            return words[static_cast<std::size_t>(row.status)];
        case 3:
            return row.id;
        case 4:
            return row.text;
        default:
            return row.previous;
    }
}

std::uint64_t rowNumberOrder(std::int32_t number)
{
    char buffer[16];
    const std::string_view text = formatRowNumber(number, buffer);
    std::uint64_t order = 0;
    for (const char c : text) {
        order = order << 4 | (c == ' ' ? 1u : c == '-' ? 2u : 3u + static_cast<unsigned>(c - '0'));
    }
    // The longest text, "-2147483648", has eleven characters: 44 bits, the end coded as 0.
    return order << (4 * (11 - text.size()));
}

int compareRows(const Row& a, const Row& b, int key, const StatusWords& words)
{
    int result = 0;
    if (std::abs(key) <= 1) {
        const std::uint64_t first = rowNumberOrder(a.number);
        const std::uint64_t second = rowNumberOrder(b.number);
        result = (first > second) - (first < second);
    } else {
        char first[16];
        char second[16];
        result = compareSortTexts(sortField(a, key, words, first), sortField(b, key, words, second));
    }
    return key < 0 ? -result : result;
}

}  // namespace quillane
