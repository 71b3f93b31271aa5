#include "table/compare_rows.h"

#include <cstdio>
#include <cstdlib>

namespace quillane {

namespace {

unsigned char sortByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

// The "%4d" text of a row number, without allocating.
std::string_view numberText(std::int32_t number, char (&buffer)[16])
{
    const int length = std::snprintf(buffer, sizeof buffer, "%4d", number);
    return {buffer, static_cast<std::size_t>(length)};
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

int CompareRows(const Row& a, const Row& b, int key, const StatusWords& words)
{
    int result = 0;
    switch (std::abs(key)) {
    case 0:
    case 1: {
        char first[16];
        char second[16];
        result = compareSortTexts(numberText(a.number, first), numberText(b.number, second));
        break;
    }
    case 2:
        result = compareSortTexts(words[static_cast<std::size_t>(a.status)], words[static_cast<std::size_t>(b.status)]);
        break;
    case 3:
        result = compareSortTexts(a.id, b.id);
        break;
    case 4:
        result = compareSortTexts(a.text, b.text);
        break;
    default:
        result = compareSortTexts(a.previous, b.previous);
        break;
    }
    return key < 0 ? -result : result;
}

}  // namespace quillane
