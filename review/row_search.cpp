// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/row_search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/code_page.h"

namespace quillane {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

std::uint64_t eightBytesAt(std::string_view text, std::size_t position)
{
    std::uint64_t word;
    std::memcpy(&word, text.data() + position, sizeof word);
    return word;
}

// Every byte of a word set to `byte`.
std::uint64_t everyByte(char byte)
{
    return static_cast<unsigned char>(byte) * kOnes;
}

}  // namespace

TextSearch::TextSearch(std::string_view needle, const CodePage& codePage)
    : m_codePage(codePage), m_needle(codePage.fromUtf8(needle))
{
    // A character the code page cannot hold comes out as "?": such a needle is in no text,
    // whatever question marks the texts have.
    m_encodable =
        std::count(m_needle.begin(), m_needle.end(), '?') == std::count(needle.begin(), needle.end(), '?');
    // ORing 0x20 into a byte turns "A" to "Z" into "a" to "z", and makes no other byte a
    // letter: a text byte matches a letter of the needle in either case when both are ORed so.
    // Only the needle's one-byte characters are letters; the trail byte of a double-byte
    // character is matched as it is.
    m_foldBits.assign(m_needle.size(), 0);
    for (std::size_t i = 0; i < m_needle.size(); i += m_codePage.charLength(m_needle, i)) {
        const char lower = static_cast<char>(m_needle[i] | 0x20);
        if (m_codePage.charLength(m_needle, i) == 1 && lower >= 'a' && lower <= 'z') {
            m_foldBits[i] = 0x20;
            m_needle[i] = lower;
        }
    }
    if (!m_needle.empty()) {
        m_firstBytes = everyByte(m_needle.front());
        m_firstFoldBits = everyByte(m_foldBits.front());
        m_lastBytes = everyByte(m_needle.back());
        m_lastFoldBits = everyByte(m_foldBits.back());
    }
}

bool TextSearch::occursIn(const Row& row) const
{
    return occursIn(row.id) || occursIn(row.text) || occursIn(row.previous);
}

bool TextSearch::occursIn(std::string_view text) const
{
    const std::size_t length = m_needle.size();
    if (!m_encodable || text.size() < length) {
        return false;
    }
    if (length == 0) {
        return true;
    }
    std::size_t boundary = 0;
    std::size_t start = 0;
    // Eight starts at a time: the bytes there and the bytes where the needle would end are
    // compared with its first and last byte, and only where both agree is the needle compared.
    for (; start + 7 + length <= text.size(); start += 8) {
        const std::uint64_t firsts = (eightBytesAt(text, start) | m_firstFoldBits) ^ m_firstBytes;
        const std::uint64_t lasts = (eightBytesAt(text, start + length - 1) | m_lastFoldBits) ^ m_lastBytes;
        const std::uint64_t both = firsts | lasts;  // a zero byte where both agree
        if (((both - kOnes) & ~both & kHighBits) != 0) {
            for (std::size_t candidate = start; candidate < start + 8; ++candidate) {
                if (standsAt(text, candidate, boundary)) {
                    return true;
                }
            }
        }
    }
    for (; start + length <= text.size(); ++start) {
        if (standsAt(text, start, boundary)) {
            return true;
        }
    }
    return false;
}

bool TextSearch::standsAt(std::string_view text, std::size_t start, std::size_t& boundary) const
{
    for (std::size_t i = 0; i < m_needle.size(); ++i) {
        if ((text[start + i] | m_foldBits[i]) != m_needle[i]) {
            return false;
        }
    }
    while (boundary < start) {
        boundary += m_codePage.charLength(text, boundary);
    }
    return boundary == start;
}

}  // namespace quillane
