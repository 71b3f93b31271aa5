#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace quillane {

// A failure that ends the running operation. Its message is the exact text the user sees
// (UTF-8), in the window's failure box or on the command line's stderr.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

// The message of every failure for want of memory.
inline constexpr const char* kOutOfMemoryMessage = "メモリが足りません";

// The user-facing message for an operating-system error of reading or writing a file.
std::string fileErrorMessage(int error);
// A short Japanese text for an operating-system error, as shown after a failed open.
std::string systemErrorText(int error);
// "ファイル \"<full path>\" は開けません。<system text>": the message of a file that cannot be
// opened, for readers that name the file.
std::string openFailureMessage(const std::string& path, int error);

// The message a front end shows for an exception that ended an operation: running out of
// memory reads the same wherever it happened; any other exception gives its own text.
std::string failureMessage(const std::exception& caught);

// The text of the failure report: the message, with "." added when its last character sorts
// after "." (so "…ません" gets one and "I/O エラー (5)" does not).
std::string failureReportText(const std::string& message);

}  // namespace quillane
