// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "files/entry_list.h"
#include "files/str_file.h"

namespace quillane::test {

// The entries of an STR file appended to `list` in file order, as the programs' reader hands
// them out.
inline void appendStrEntries(const std::string& path, EntryList& list, const CodePage& codePage,
                             std::size_t blockSize = 0)
{
    readStrFile(
        path, codePage, [&list](std::string_view id, std::string_view text) { list.append(id, text); },
        blockSize);
}

// Writes the list as an STR file through the programs' writer.
inline void writeStrEntries(const std::string& path, const EntryList& list, Feedback& feedback)
{
    writeStrFile(
        path, list.count(), [&list](std::size_t i) { return std::pair(list.idAt(i), list.textAt(i)); },
        feedback);
}

// The value of a keyword line, as the reader takes it.
inline std::string quotedValueOf(std::string_view line, const CodePage& codePage)
{
    std::string value;
    appendQuotedValue(line, value, codePage);
    return value;
}

}  // namespace quillane::test
