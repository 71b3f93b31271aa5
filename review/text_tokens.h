// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <vector>

namespace quillane {

// A piece of a text that a program reading the text gives a meaning: a placeholder it fills in,
// an escape it turns into a control character, an accelerator it underlines.
struct TextToken {
    std::string_view text;  // as it stands in the scanned text
    // A printf conversion that names no argument ("%s", not "%2$s"): it takes the arguments in
    // the order such conversions stand in the text.
    bool takesNextArgument = false;
};

// The placeholders of a UTF-8 text, left to right: printf conversions ("%s", "%-08.3lf",
// "%1$s"), numbered placeholders ("%1" to "%99") and brace placeholders ("{0}", "{1,-8:N2}",
// "{name}"). "%%", "{{" and "}}" are literal characters and no placeholder. A "%" followed by a
// space is text ("100% done").
std::vector<TextToken> placeholdersOf(std::string_view text);

// The escapes "\n", "\r" and "\t" of a UTF-8 text, left to right; "\\" is a literal backslash.
std::vector<TextToken> escapesOf(std::string_view text);

// The accelerators of a UTF-8 text, left to right: "&" and the character after it ("&F",
// "&ア"), unless that is a space; "&&" is a literal ampersand.
std::vector<TextToken> acceleratorsOf(std::string_view text);

}  // namespace quillane
