// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/entry_list.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "support/temp_dir.h"

namespace quillane::test {

// The entries a reader of translators' files gives for `content`, written to a file and read
// into code page 932, as UTF-8 lines "ID=text" to compare in one assertion.
template <typename Reader>
std::vector<std::string> entriesRead(Reader read, std::string_view content, int codePageNumber = 932)
{
    const TempDir dir;
    const CodePage codePage(codePageNumber);
    SilentFeedback feedback;
    EntryList list;
    read(dir.write("drop", content), list, codePage, feedback);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < list.count(); ++i) {
        lines.push_back(codePage.toUtf8(list.lineAt(i)));
    }
    return lines;
}

}  // namespace quillane::test
