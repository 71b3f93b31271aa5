#include "table/compare_rows.h"

#include <cstdlib>

namespace quillane {

namespace {

unsigned char sortByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

}  // namespace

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

int CompareRows(const Row& a, const Row& b, int key, const StatusWords& words)
{
    // Below 10000 the "%4d" texts are padded to one width, so they order as the numbers do.
    const auto padded = [](std::int32_t number) { return number >= 0 && number <= 9999; };
    if (std::abs(key) <= 1 && padded(a.number) && padded(b.number)) {
        const int result = (a.number > b.number) - (a.number < b.number);
        return key < 0 ? -result : result;
    }
    char first[16];
    char second[16];
    const int result = compareSortTexts(sortField(a, key, words, first), sortField(b, key, words, second));
    return key < 0 ? -result : result;
}

}  // namespace quillane
