// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace quillane {

class CodePage;
class EntryList;

// Appends the entries of a translators' file, whose IDs and texts are UTF-8, to an entry list in
// the table code page. A character the code page cannot hold is a failure naming the ID and
// the character, never a "?" that a save would keep.
class EntryEncoder {
public:
    EntryEncoder(const CodePage& codePage, EntryList& list) : m_codePage(codePage), m_list(list) {}

    // The line "id=text", split at its first "=" as every entry line is.
    void append(std::string_view id, std::string_view text);

private:
    std::string encode(std::string_view id, std::string_view utf8) const;

    const CodePage& m_codePage;
    EntryList& m_list;
};

}  // namespace quillane
