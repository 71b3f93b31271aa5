#pragma once

#include <stdexcept>
#include <string>

namespace quillane {

// A failure that ends the running operation. Its message is the exact text the user sees
// (UTF-8), in the window's failure box or on the command line's stderr.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

// The text of the failure report: the message, with "." added when its last character sorts
// after "." (so "…ません" gets one and "I/O エラー (5)" does not).
inline std::string failureReportText(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + ".";
    }
    return message;
}

}  // namespace quillane
