// SPDX-License-Identifier: GPL-3.0-or-later
// A failure on the command line names the file it concerns: in front of its message, unless
// the failure itself says that its message names that very file.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "cli/failure_naming.h"
#include "platform/failure.h"
#include "platform/file_access.h"
#include "support/expect_failure.h"

namespace quillane {
namespace {

TEST(FailureNaming, PutsTheFileInFrontUnlessTheFailureNamesIt)
{
    const std::string fullPath = absolutePath("drop.csv");
    const std::string openText =
        "ファイル \"" + fullPath + "\" は開けません。指定されたファイルが見つかりません";
    struct Case {
        const char* what;
        std::string path;  // what concerning() is given
        Failure failure;
        std::string message;
    };
    const Case cases[] = {
        {"names the file", "drop.csv", openFailure("drop.csv", ENOENT), openText},
        {"names the file given by its full path", fullPath, openFailure("drop.csv", ENOENT), openText},
        {"names no file", "out/rows.csv", Failure(fileErrorMessage(ENOENT)),
         "out/rows.csv: ファイルが見つかりません"},
        {"names the copy a pipe was read into", "/dev/stdin", openFailure("/proc/self/fd/5", EIO),
         "/dev/stdin: ファイル \"/proc/self/fd/5\" は開けません。入出力エラーが発生しました"},
        {"only its text names the file", "drop.csv", Failure(openText), "drop.csv: " + openText},
        {"standard input", "-", openFailure("-", ENOENT),
         "標準入力: ファイル \"" + absolutePath("-") + "\" は開けません。指定されたファイルが見つかりません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FAILURE(concerning(c.path, [&c] { throw c.failure; }), c.message);
    }
}

}  // namespace
}  // namespace quillane
