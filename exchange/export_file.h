// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "files/str_file.h"

namespace quillane {

class CodePage;
struct ExportHeader;
struct Row;

// The formats a table is exported to for translators' tools.
enum class ExchangeFormat { Po, Xliff, Xliff2 };

// The rows in `format`, handed to `write` in blocks. The header's texts are written as valid
// UTF-8 without control characters (a file name may be neither), a character that is not
// replaced by U+FFFD. Throws a Failure naming a row that the format cannot hold.
void formatExport(ExchangeFormat format, const std::vector<const Row*>& rows, const ExportHeader& header,
                  const CodePage& codePage, const StrTextSink& write);

// The same saved to `path` as every file is saved: the old file stays whole until the new one
// is complete.
void saveExport(const std::string& path, ExchangeFormat format, const std::vector<const Row*>& rows,
                const ExportHeader& header, const CodePage& codePage);

}  // namespace quillane
