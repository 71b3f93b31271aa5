// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/token_free_bytes.h"

#include "platform/code_page.h"

namespace quillane {

namespace {

constexpr std::string_view kIdeographicSpace = "\u3000";

bool isBlankByte(char byte)
{
    return byte == ' ' || byte == '\t';
}

}  // namespace

TokenFreeBytes::TokenFreeBytes(const CodePage& codePage) : m_asciiCompatible(codePage.isAsciiCompatible())
{
    for (const char byte : std::string_view("%{}\\&")) {
        // The cast keeps a byte of 0x80 or above from becoming a negative index where char is
        // signed.
        m_looksAt[static_cast<unsigned char>(byte)] = true;
    }
    std::string ideographicSpace = codePage.fromUtf8(kIdeographicSpace);
    // A code page without U+3000 encodes it as some substitute, which does not decode back to it;
    // the member then stays empty.
    if (codePage.toUtf8(ideographicSpace) == kIdeographicSpace) {
        m_ideographicSpace = std::move(ideographicSpace);
    }
}

bool TokenFreeBytes::holdsNothingToCheck(std::string_view bytes) const
{
    if (!m_asciiCompatible) {
        return false;
    }
    // front() and back() need a byte to read, hence the test for an empty text first.
    if (!bytes.empty() && (isBlankByte(bytes.front()) || isBlankByte(bytes.back()))) {
        return false;
    }
    // Every text starts and ends with an empty string, so without the first test a code page
    // lacking U+3000 would have every text decoded.
    if (!m_ideographicSpace.empty() &&
        (bytes.starts_with(m_ideographicSpace) || bytes.ends_with(m_ideographicSpace))) {
        return false;
    }
    for (const char byte : bytes) {
        if (m_looksAt[static_cast<unsigned char>(byte)]) {
            return false;
        }
    }
    return true;
}

}  // namespace quillane
