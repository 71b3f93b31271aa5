// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillane {

// The first byte of `text` that XML 1.0 cannot hold in any form: a control character other than
// tab, line feed and carriage return.
std::optional<unsigned char> firstXmlIllegalByte(std::string_view text);

// Appends `text`, which holds no illegal byte, escaped for XML: "&", "<" and ">" always, a
// carriage return as a character reference (a parser reads a bare one as a line feed), and in
// an attribute value also the double quote, tab and line feed (which a parser turns into spaces).
enum class XmlPlace { Content, Attribute };
void appendXmlEscaped(std::string& out, std::string_view text, XmlPlace place);

// True when a reader that collapses white space would change `text`: a tab or line end, a space
// at either end or two spaces in a row.
bool hasSignificantWhitespace(std::string_view text);

}  // namespace quillane
