// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace quillane {

class CodePage;
struct Row;

// A row's ID and texts in UTF-8, the character set of every exchange file.
struct Utf8Row {
    std::string id;
    std::string text;
    std::string previous;
    std::string_view status;  // the status word, "" for none
};

// Converts from the table code page. A byte that does not decode is a failure naming the row:
// an exchange file never holds a "?" that the table did not.
Utf8Row toUtf8Row(const Row& row, const CodePage& codePage);

}  // namespace quillane
