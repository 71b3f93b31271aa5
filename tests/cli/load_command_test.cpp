// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "cli/cli_runner.h"
#include "support/str_text.h"

namespace quillane::test {
namespace {

// Runs the load command through runCli and checks exit status, standard output, standard error and
// the saved file separately. Status 0 means success, 1 a failed save and 2 wrong usage. Each test
// that saves has its own TempDir.
TEST(LoadCommand, LoadsSortsListsAndSaves)
{
    TempDir dir;
    const CliResult result =
        runCli({"load", dataFile("small.str"), "--sort", "3", "--rows", "-", "-o", dir.path("out.str")});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // Rows sorted by ID with only a-z folded; the status line of the load goes to stderr.
    EXPECT_EQ(result.out,
              "\"   2\",\"\",\"ids_a\",\"say \"\"hi\"\"\",\"\"\r\n"
              "\"   1\",\"\",\"IDS_B\",\"\x95\x5c\x8e\xa6\",\"\"\r\n"
              "\"   3\",\"\",\"MSG_C\",\"\",\"\"\r\n");
    EXPECT_EQ(result.err, "読込件数：3\n");
    // The file takes the sorted order too: rows numbered 2, 1, 3 are saved as ids_a, IDS_B, MSG_C.
    EXPECT_EQ(readFile(dir.path("out.str")),
              strText({{"ids_a", "say \"\"hi\"\""}, {"IDS_B", "\x95\x5c\x8e\xa6"}, {"MSG_C", ""}}));
}

TEST(LoadCommand, UnwritableOutputFailsWithMessageAndKeepsNothingHalfWritten)
{
    TempDir dir;
    // Nothing creates the "missing" folder, so the table loads but the output cannot be opened.
    const std::string output = dir.path("missing/out.str");
    const CliResult result = runCli({"load", dataFile("small.str"), "-o", output});
    EXPECT_EQ(result.exitStatus, 1);
    // The whole of standard error is compared, so a failed save must not print the load count
    // either.
    EXPECT_EQ(result.err, output + ": ファイルが見つかりません.\n");
    EXPECT_EQ(result.out, "");
}

TEST(LoadCommand, WrongUsageExitsTwo)
{
    struct Case {
        std::vector<std::string> args;
    };
    // The first case passes no arguments at all. Sort key 6 is one past the five columns.
    const Case cases[] = {{{}},
                          {{"load"}},
                          {{"frobnicate", "x"}},
                          {{"load", "a.str", "--sort", "6"}},
                          {{"load", "a.str", "--sort", "x"}},
                          {{"load", "a.str", "--bogus"}},
                          {{"load", "a.str", "-o"}},
                          {{"merge", "a.str"}}};
    for (const Case& c : cases) {
        const CliResult result = runCli(c.args);
        EXPECT_EQ(result.exitStatus, 2) << ::testing::PrintToString(c.args);
        EXPECT_NE(result.err.find("使い方"), std::string::npos);
    }
}

TEST(LoadCommand, HelpPrintsUsage)
{
    const CliResult result = runCli({"--help"});
    EXPECT_EQ(result.exitStatus, 0);
    // Requested help goes to standard output, while the usage shown after an error goes to
    // standard error.
    EXPECT_NE(result.out.find("quillane-cli merge TABLE DROP..."), std::string::npos);
}

}  // namespace
}  // namespace quillane::test
