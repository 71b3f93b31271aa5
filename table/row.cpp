// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/row.h"

#include <algorithm>
#include <charconv>

#include "platform/code_page.h"

namespace quillane {

// Makes the shown forms of a row's status and number. Status words start as UTF-8 here, and
// encodeStatusWords converts them all into an array indexed by status.
std::string_view statusWordUtf8(RowStatus status)
{
    switch (status) {
        case RowStatus::Identical:
            return "同一";
        case RowStatus::Replaced:
            return "全置";
        case RowStatus::Partial:
            return "部置";
        case RowStatus::Added:
            return "追加";
        case RowStatus::None:
            break;
    }
    return "";
}

StatusWords encodeStatusWords(const CodePage& codePage)
{
    StatusWords words;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The index is cast to a status, so the enum's values must run from 0 without gaps, as
        // many as the array has words.
        words[i] = codePage.fromUtf8(statusWordUtf8(static_cast<RowStatus>(i)));
    }
    return words;
}

std::string_view formatRowNumber(std::int32_t number, char (&buffer)[16])
{
    char digits[16];
    const std::size_t length =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
    // 7 gets three spaces, -12 one, 12345 none; the longest number takes eleven characters, within
    // the buffer's sixteen.
    const std::size_t padding = length < 4 ? 4 - length : 0;
    std::fill_n(buffer, padding, ' ');
    std::copy_n(digits, length, buffer + padding);
    return {buffer, padding + length};
}

std::string formatRowNumber(std::int32_t number)
{
    char buffer[16];
    // Copied into a string because the view points into the local buffer.
    return std::string(formatRowNumber(number, buffer));
}

}  // namespace quillane
