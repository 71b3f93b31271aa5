// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cerrno>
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

TEST(FailureTexts, FileErrorMessages)
{
    EXPECT_EQ(fileErrorMessage(ENOENT), "ファイルが見つかりません");
    EXPECT_EQ(fileErrorMessage(ENAMETOOLONG), "ファイル名の指定が間違っています");
    EXPECT_EQ(fileErrorMessage(EMFILE), "オープンしたファイルが多すぎます");
    EXPECT_EQ(fileErrorMessage(EACCES), "ファイルへのアクセスが拒否されました");
    EXPECT_EQ(fileErrorMessage(EROFS), "ファイルへのアクセスが拒否されました");
    EXPECT_EQ(fileErrorMessage(ENOSPC), "I/O エラー (28)");
}

}  // namespace
}  // namespace quillane
