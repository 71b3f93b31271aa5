// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "files/entry_list.h"

namespace quillane::test {

// The lines of an entry list, in order, to compare with an expected list in one assertion.
inline std::vector<std::string> linesOf(const EntryList& list)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < list.count(); ++i) {
        lines.emplace_back(list.lineAt(i));
    }
    return lines;
}

inline EntryList listOf(const std::vector<std::string>& lines)
{
    EntryList list;
    for (const std::string& line : lines) {
        list.append(line);
    }
    return list;
}

}  // namespace quillane::test
