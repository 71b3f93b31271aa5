// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "merge/pair_replacer.h"
#include "platform/code_page.h"

namespace quillane::fuzz {

// Find/replace pairs applied the plainest way, to compare the pair replacer with: each pair in
// turn, one search after another over the upper-cased text, left to right, passing over a
// candidate that begins on the second byte of a double-byte character. After a match the rest
// of the text is searched as a text of its own, its characters counted from where it begins
// (this matters only for a find text that ends with a lead byte alone).
inline std::string replaceAll(const std::string& text, const ReplacementPair& pair, const CodePage& codePage)
{
    std::string find = pair.first;
    codePage.upperCase(find);
    if (find.empty() || text.empty()) {
        return text;
    }
    std::string upper = text;
    codePage.upperCase(upper);

    std::string result;
    std::size_t copied = 0;
    std::size_t character = 0;  // where the character at or after the candidate begins
    for (std::size_t at = upper.find(find); at != std::string::npos; at = upper.find(find, at + 1)) {
        while (character < at) {
            character += codePage.charLength(upper, character);
        }
        if (character != at) {
            continue;
        }
        result.append(text, copied, at - copied).append(pair.second);
        copied = at + find.size();
        character = copied;
        at = copied - 1;
    }
    return result.append(text, copied);
}

inline std::string replaceOneByOne(std::string text, const std::vector<ReplacementPair>& pairs,
                                   const CodePage& codePage)
{
    for (const ReplacementPair& pair : pairs) {
        text = replaceAll(text, pair, codePage);
    }
    return text;
}

}  // namespace quillane::fuzz
