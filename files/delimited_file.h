// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace quillane {

class CodePage;
class EntryList;

// Empties the list, then appends the entry of every line of a comma-delimited file that gives
// one. Throws Failure("ファイル \"<path>\" は開けません。<reason>") when the file cannot be opened.
void loadDelimitedFile(const std::string& path, EntryList& list, const CodePage& codePage);

// The same on bytes in memory (everything after the reading of the file).
void parseDelimitedText(std::string_view content, EntryList& list, const CodePage& codePage);

}  // namespace quillane
