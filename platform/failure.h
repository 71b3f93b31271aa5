// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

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

// The message a front end shows for an exception that ended an operation: running out of
// memory reads the same wherever it happened; any other exception gives its own text.
std::string failureMessage(const std::exception& caught);

// The text of the failure report: the message, with "." added when its last character sorts
// after "." (so "…ません" gets one and "I/O エラー (5)" does not).
std::string failureReportText(const std::string& message);

}  // namespace quillane
