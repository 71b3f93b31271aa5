// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <string>
#include <string_view>

namespace quillane::fuzz {

// Texts for the merge targets. Random bytes seldom make two IDs equal ignoring case or a find
// text occur in a row's text, so the low bytes stand for pieces that do: the "IDS" prefix in
// both cases, letters in both cases, double-byte characters of 932 (and 936), a lead byte
// alone and a lead byte before an ASCII letter. Every other byte stands for itself.
inline std::string tokenText(FuzzedDataProvider& input, std::size_t maxBytes = 12)
{
    static constexpr std::array<std::string_view, 16> kTokens = {
        "IDS",      "ids", "Ids", "_", "a", "A", "b", "B", "ab", "AB",
        "\x82\xa0",  // a hiragana in 932
        "\x82\x60",  // a full-width A in 932
        "\x83\x61",  // a katakana in 932 whose trail byte is "a"
        "\x82",      // a lead byte alone
        "\x81\x40",  // the ideographic space in 932
        "=",
    };
    std::string text;
    for (unsigned char byte : input.ConsumeRandomLengthString(maxBytes)) {
        if (byte < kTokens.size()) {
            text += kTokens[byte];
        } else {
            text += static_cast<char>(byte);
        }
    }
    return text;
}

}  // namespace quillane::fuzz
