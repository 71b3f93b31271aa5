#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"

namespace quillane {
namespace {

// The failure report adds "." only after a last character that sorts after ".": every
// Japanese ending does, a closing parenthesis or a full stop does not.
TEST(FailureReportText, AddsAFullStopOnlyAfterACharacterAboveIt)
{
    const struct {
        std::string message;
        std::string text;
    } cases[] = {
        {"ファイルが見つかりません", "ファイルが見つかりません."},
        {"I/O エラー (5)", "I/O エラー (5)"},
        {"done.", "done."},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureReportText(c.message), c.text) << c.message;
    }
}

}  // namespace
}  // namespace quillane
