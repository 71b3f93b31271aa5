// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "files/str_file.h"

namespace quillane {

class CodePage;
class Feedback;
class RowTable;

// Replaces every row with the entries of an STR file, numbered from 1 in file order, in one
// batched update with the progress shown, and ends with a beep and "読込件数：<n>". A file
// that names nothing or holds no entry gives an empty table. When reading fails the table
// stays as it was and the failure is thrown.
void loadTable(const std::string& path, RowTable& table, const CodePage& codePage, Feedback& feedback);

// Writes one entry per row (ID and current text) in display order and ends with a beep and
// "書込件数：<n>". A failure leaves the table and any old file unchanged and is thrown.
void saveTable(const std::string& path, const RowTable& table, Feedback& feedback);

// The text that saveTable writes, handed to `write` in blocks (the command line's standard
// output is not a file to replace).
void formatTable(const RowTable& table, const StrTextSink& write);

}  // namespace quillane
