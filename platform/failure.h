// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillane {

// A failure that ends the running operation. Its message is the exact text the user sees
// (UTF-8), in the window's failure box or on the command line's stderr.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
    // A failure whose message names a file, by the full path given here.
    Failure(const std::string& message, const std::string& namedFile)
        : std::runtime_error(message), m_namedFile(std::make_shared<const std::string>(namedFile))
    {
    }

    // The full path of the file the message names; null when it names none. (A front end that
    // tells which file a failure concerns adds the name only where the message lacks it.)
    const std::string* namedFile() const { return m_namedFile.get(); }

private:
    std::shared_ptr<const std::string> m_namedFile;  // shared: copying a failure cannot throw
};

// The message of every failure for want of memory.
inline constexpr const char* kOutOfMemoryMessage = "メモリが足りません";

// The user-facing message for an operating-system error of reading or writing a file.
std::string fileErrorMessage(int error);
// A short Japanese text for an operating-system error, as shown after a failed open.
std::string systemErrorText(int error);
// The failure of a file that cannot be opened, naming it:
// "ファイル \"<full path>\" は開けません。<system text>".
Failure openFailure(const std::string& path, int error);

// The failures of reading a translators' file (PO or XLIFF). IDs, units, names and reasons
// are given in UTF-8, as the file gives them.
// A character of an entry that the table code page cannot hold.
Failure unencodableCharacterFailure(std::string_view id, char32_t character, int codePage);
// Bytes of an entry that are no character of the file's character set.
Failure undecodableTextFailure(std::string_view id, std::string_view charset);
// A character set (PO header, XML declaration) that no converter knows.
Failure unknownCharsetFailure(std::string_view charset);
// What the PO or XML parser reports at a line of the file.
Failure poSyntaxFailure(std::size_t line, std::string_view reason);
Failure xmlSyntaxFailure(std::size_t line, std::string_view reason);
// An XML file whose first element is not <xliff>.
Failure notXliffFailure(std::string_view element);
// A unit whose translation holds markup that a table text cannot keep.
Failure inlineElementFailure(std::string_view unit, std::string_view element);
// A reference to an entity of the document's DTD, which is never expanded.
Failure entityReferenceFailure(std::size_t line, std::string_view entity);

// The failures of a row that an exchange file (PO, XLIFF) cannot hold as it is, naming the row
// by its ID (UTF-8): a byte of its texts that the table code page does not decode, and a
// control character that XML 1.0 cannot hold.
Failure undecodableRowFailure(const std::string& id);
Failure xmlIllegalCharacterFailure(const std::string& id, unsigned char character);

// The message a front end shows for an exception that ended an operation: running out of
// memory reads the same wherever it happened; any other exception gives its own text.
std::string failureMessage(const std::exception& caught);

// The text of the failure report: the message, with "." added when its last character sorts
// after "." (so "…ません" gets one and "I/O エラー (5)" does not).
std::string failureReportText(const std::string& message);

}  // namespace quillane
