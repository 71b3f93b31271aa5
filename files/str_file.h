// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace quillane {

class CodePage;
class Feedback;

// Hands the ID and text of every complete StringInfo block of the file to `sink`, in file order,
// split as an entry line splits: the block `ID "A=B"` / `Value "C"` gives the ID "A" and the
// text "B=C". A path that names nothing, or a folder, gives nothing and is no failure. Throws
// Failure with the file-error message when the file cannot be opened or read (entries handed
// out until then stay with the sink). `blockSize` is what the file is read in; 0 leaves it to
// the reader (tests take small ones, so that lines straddle blocks).
using StrEntrySink = std::function<void(std::string_view id, std::string_view text)>;
void readStrFile(const std::string& path, const CodePage& codePage, const StrEntrySink& sink,
                 std::size_t blockSize = 0);

// Appends to `out` the dequoted value after the first space of the trimmed keyword line;
// nothing without a space.
void appendQuotedValue(std::string_view line, std::string& out, const CodePage& codePage);

// Writes the entries given by position in canonical form (CR LF after every line), replacing the
// file only once everything was written. Yields once before writing. Throws Failure when it
// cannot.
using StrEntryAt = std::function<std::pair<std::string_view, std::string_view>(std::size_t position)>;
void writeStrFile(const std::string& path, std::size_t count, const StrEntryAt& entryAt, Feedback& feedback);

// The text that writeStrFile writes, handed to `write` in blocks of about a megabyte (for a
// destination that is not a file to replace, such as standard output).
using StrTextSink = std::function<void(std::string_view bytes)>;
void formatStrFile(std::size_t count, const StrEntryAt& entryAt, const StrTextSink& write);

// Removes the characters of code 0 to 32 at both ends.
std::string_view trimBlanks(std::string_view text);

// The quoted form: double quotes around, inner double quotes doubled.
std::string quoted(std::string_view text);

// The three lines of one block and the two header lines, without line ends.
std::string strCountLine(std::size_t count);      // "NumStrings <count>"
std::string strIdLine(std::string_view id);       // TAB "ID     " quoted id
std::string strValueLine(std::string_view text);  // TAB "Value  " quoted text

}  // namespace quillane
