// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quillane {

class CodePage;
class EntryList;
class Feedback;

// Appends the translated entries of a PO file, read by GNU gettext's own library, to `list`
// in file order: the ID is the entry's context, or its msgid when it has none; the text is its
// msgstr (msgstr[0] for a plural entry). The header and entries that are untranslated, fuzzy
// or obsolete give nothing. Texts are converted from the charset of the file's header into
// the table code page. Throws Failure when the file cannot be read, when the parser reports an
// error (naming the line), and when a text does not convert.
void readPoFile(const std::string& path, EntryList& list, const CodePage& codePage, Feedback& feedback);

}  // namespace quillane
