// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/xml_text.h"

#include <algorithm>

namespace quillane {

namespace {

// Takes an unsigned byte because a plain char may be signed: the UTF-8 byte 0xE3 would then be
// negative and pass for a control character.
bool isXmlIllegal(unsigned char byte)
{
    return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
}

// The escape of a byte in `place`; empty when the byte stands as it is.
std::string_view xmlEscape(char byte, XmlPlace place)
{
    switch (byte) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        // Needed in content as well, where XML forbids the sequence "]]>".
        case '>':
            return "&gt;";
        case '\r':
            return "&#13;";
        case '"':
            return place == XmlPlace::Attribute ? "&quot;" : "";
        case '\t':
            return place == XmlPlace::Attribute ? "&#9;" : "";
        case '\n':
            return place == XmlPlace::Attribute ? "&#10;" : "";
        default:
            return "";
    }
}

}  // namespace

std::optional<unsigned char> firstXmlIllegalByte(std::string_view text)
{
    // Searching byte by byte is enough in UTF-8, since every byte of a multi-byte character is
    // 0x80 or higher.
    const auto illegal = std::find_if(text.begin(), text.end(),
                                      [](char c) { return isXmlIllegal(static_cast<unsigned char>(c)); });
    if (illegal == text.end()) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(*illegal);
}

void appendXmlEscaped(std::string& out, std::string_view text, XmlPlace place)
{
    // Copies runs of plain bytes whole, with an escape between them. For `a<b` it appends "a",
    // then "&lt;", then "b", and returns on reaching the end; an empty text appends nothing.
    auto from = text.begin();
    for (;;) {
        const auto special =
            std::find_if(from, text.end(), [place](char c) { return !xmlEscape(c, place).empty(); });
        out.append(from, special);
        if (special == text.end()) {
            return;
        }
        out += xmlEscape(*special, place);
        from = special + 1;
    }
}

bool hasSignificantWhitespace(std::string_view text)
{
    // "a b" gives false, "a  b" and " a" give true, and an empty text gives false.
    return text.find_first_of("\t\n\r") != std::string_view::npos || text.starts_with(' ') ||
           text.ends_with(' ') || text.find("  ") != std::string_view::npos;
}

}  // namespace quillane
