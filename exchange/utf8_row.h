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

// Converts from the table code page into `out`, whose strings keep their room from one row to
// the next. A byte that does not decode is a failure naming the row: an exchange file never
// holds a "?" that the table did not.
void convertRow(const Row& row, const CodePage& codePage, Utf8Row& out);

}  // namespace quillane
