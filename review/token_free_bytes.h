// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quillane {

class CodePage;

// Tells from a text's bytes in the table code page, without decoding them, that the decoded
// text holds nothing a check looks at: no "%", "{", "}", "\" or "&", and no blank (space, tab,
// U+3000) at either end. Two such texts cannot fail a check, so they need no decoding, which
// costs more than all the rest of a review. It may say no for a text that holds nothing (a
// trail byte that equals "\", a code page whose bytes below 0x80 are not ASCII); it never says
// yes for one that holds something.
class TokenFreeBytes {
public:
    explicit TokenFreeBytes(const CodePage& codePage);

    bool holdsNothingToCheck(std::string_view bytes) const;

private:
    bool m_asciiCompatible;
    std::array<bool, 256> m_looksAt{};  // the bytes of the characters the checks look at
    std::string m_ideographicSpace;     // U+3000 in the code page; empty when it has none
};

}  // namespace quillane
