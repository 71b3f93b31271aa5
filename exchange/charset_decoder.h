// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

struct UConverter;

namespace quillane {

// Turns text of a named character set (as a PO header names it) into UTF-8, strictly: bytes
// that are no character of the set are reported, not replaced.
class CharsetDecoder {
public:
    // Throws unknownCharsetFailure when no converter knows the name.
    explicit CharsetDecoder(std::string_view charset);
    ~CharsetDecoder();
    CharsetDecoder(const CharsetDecoder&) = delete;
    CharsetDecoder& operator=(const CharsetDecoder&) = delete;

    const std::string& charset() const { return m_charset; }
    // False when `bytes` hold a byte sequence that is no character of the set.
    bool toUtf8(std::string_view bytes, std::string& utf8) const;

private:
    std::string m_charset;
    UConverter* m_converter = nullptr;
};

}  // namespace quillane
