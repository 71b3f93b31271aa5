// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "files/str_file.h"

namespace quillane {

class CodePage;
struct ExportHeader;
struct Row;

// Writes the rows as a PO file in UTF-8, handed to `write` in blocks: a header entry, then per
// row `msgctxt` the ID, `msgid` the current text and an empty `msgstr`, with the status as an
// extracted comment and the previous text, when there is one, as the previous msgid. Strings
// are laid out as gettext's own tools write them without wrapping (a string with a line end
// before its end starts with "" and has a line per line), so that they read the file back
// unchanged. Control characters are escapes. Throws a Failure naming a row whose bytes do not
// decode.
void formatPo(const std::vector<const Row*>& rows, const ExportHeader& header, const CodePage& codePage,
              const StrTextSink& write);

}  // namespace quillane
