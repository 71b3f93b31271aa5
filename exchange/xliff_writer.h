// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "files/str_file.h"

namespace quillane {

class CodePage;
struct ExportHeader;
struct Row;

enum class XliffVersion { V1_2, V2_0 };

// Writes the rows as an XLIFF file in UTF-8, handed to `write` in blocks: one file element for
// the table, and per row a unit named by the ID whose source is the current text, with no
// target; the status and the previous text are notes. In 1.2 the ID is the trans-unit's id and
// resname; in 2.0 it is the unit's name, and the id is u1, u2, ... (an ID may hold characters
// that an NMTOKEN cannot). Throws a Failure naming a row whose bytes do not decode or hold a
// control character that XML 1.0 cannot.
void formatXliff(XliffVersion version, const std::vector<const Row*>& rows, const ExportHeader& header,
                 const CodePage& codePage, const StrTextSink& write);

}  // namespace quillane
