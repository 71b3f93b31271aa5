// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quillane::test {

// The bytes of an STR file as the writer makes them, with one block per ID and value; each
// value is given as it stands between its quotes (inner quotes already doubled).
inline std::string strText(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string text = "TXT\r\nNumStrings " + std::to_string(entries.size()) + "\r\n";
    for (const auto& [id, value] : entries) {
        text += "StringInfo\r\n\tID     \"" + id + "\"\r\n\tValue  \"" + value + "\"\r\n";
    }
    return text;
}

}  // namespace quillane::test
