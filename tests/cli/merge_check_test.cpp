// SPDX-License-Identifier: GPL-3.0-or-later
// merge --check: the findings of the merged rows, for a pipeline to act on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "support/str_text.h"

namespace quillane::test {
namespace {

// "表" in Shift-JIS, whose trail byte is a backslash, and "フ".
const std::string kHyo = "\x95\x5c";
const std::string kFu = "\x83\x74";

// A table and a drop whose merge replaces every text: a finding of each check, two of them in
// tokens that hold a TAB in a row whose ID holds one too, and a clean row.
const std::string kTable = strText({
    {"IDS_FMT", "%s files"},
    {"IDS_" + kHyo, "&" + kFu + "ile"},
    {"IDS_CLEAN", "plain"},
    {"IDS_TAB\tX", "{0:\t} &\t."},
    {"IDS_BLANK", "x"},
});
const std::string kDrop = strText({
    {"IDS_FMT", "files %d"},
    {"IDS_" + kHyo, kFu + "ile"},
    {"IDS_CLEAN", "other"},
    {"IDS_TAB\tX", "{1}"},
    {"IDS_BLANK", " x "},
});
// Its findings as the table's bytes, in row order.
const std::string kFindings =
    "IDS_FMT\tformat\t-%s +%d\r\n"
    "IDS_" +
    kHyo + "\taccelerator\t-&" + kFu +
    "\r\n"
    "IDS_TAB X\tformat\t-{0: } +{1}\r\n"
    "IDS_TAB X\taccelerator\t-& \r\n"
    "IDS_BLANK\tblank\tleading trailing\r\n";
const char* const kResultLine = "読込：5 同一：0 全置換：5 部分置換：0 追加：0\n";

struct Files {
    TempDir dir;
    std::string table = dir.write("table.str", kTable);
    std::string drop = dir.write("drop.str", kDrop);
};

TEST(MergeCheck, FindingsExitThreeWithEveryOutputWritten)
{
    Files files;
    const CliResult result =
        runCli({"merge", files.table, files.drop, "--rows", files.dir.path("rows.csv"), "-o",
                files.dir.path("out.str"), "--check", files.dir.path("check.tsv")});
    EXPECT_EQ(result.exitStatus, 3) << result.err;
    EXPECT_EQ(result.out, std::string(kResultLine) + "問題：4\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(readFile(files.dir.path("check.tsv")), kFindings);
    EXPECT_EQ(readFile(files.dir.path("out.str")), kDrop);
    EXPECT_NE(readFile(files.dir.path("rows.csv")).find("\"IDS_BLANK\",\" x \",\"x\""), std::string::npos);
}

TEST(MergeCheck, FindingsFollowTheDisplayOrderAndTheEncoding)
{
    Files files;
    // Sorted by ID, descending, the order --rows writes them in: "表" sorts after the letters.
    const CliResult sorted = runCli({"merge", files.table, files.drop, "--sort", "-3", "--check", "-"});
    EXPECT_EQ(sorted.exitStatus, 3) << sorted.err;
    EXPECT_EQ(sorted.out, "IDS_" + kHyo + "\taccelerator\t-&" + kFu +
                              "\r\n"
                              "IDS_TAB X\tformat\t-{0: } +{1}\r\n"
                              "IDS_TAB X\taccelerator\t-& \r\n"
                              "IDS_FMT\tformat\t-%s +%d\r\n"
                              "IDS_BLANK\tblank\tleading trailing\r\n");
    // Standard output carries the data: the result line and the count go to stderr.
    EXPECT_EQ(sorted.err, std::string(kResultLine) + "問題：4\n");

    const CliResult utf8 = runCli({"merge", files.table, files.drop, "--check", "-", "--encoding", "utf-8"});
    EXPECT_EQ(utf8.exitStatus, 3) << utf8.err;
    EXPECT_EQ(utf8.out,
              "IDS_FMT\tformat\t-%s +%d\r\n"
              "IDS_表\taccelerator\t-&フ\r\n"
              "IDS_TAB X\tformat\t-{0: } +{1}\r\n"
              "IDS_TAB X\taccelerator\t-& \r\n"
              "IDS_BLANK\tblank\tleading trailing\r\n");
}

TEST(MergeCheck, CleanMergeWritesAnEmptyFileAndCountsZero)
{
    Files files;
    const std::string check = files.dir.write("check.tsv", "from before");
    const std::string clean = files.dir.write("clean.str", strText({{"IDS_CLEAN", "other"}}));
    const CliResult result = runCli({"merge", files.table, clean, "--check", check});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "読込：1 同一：0 全置換：1 部分置換：0 追加：0\n問題：0\n");
    EXPECT_EQ(readFile(check), "");

    // Without --check, no count and no exit status for findings.
    const CliResult unchecked = runCli({"merge", files.table, files.drop});
    EXPECT_EQ(unchecked.exitStatus, 0) << unchecked.err;
    EXPECT_EQ(unchecked.out, kResultLine);
}

TEST(MergeCheck, FailureWinsOverFindings)
{
    Files files;
    const std::string missing = files.dir.path("missing/check.tsv");
    const CliResult unwritableCheck = runCli({"merge", files.table, files.drop, "--check", missing});
    EXPECT_EQ(unwritableCheck.exitStatus, 1);
    EXPECT_EQ(unwritableCheck.err, missing + ": ファイルが見つかりません.\n");

    const CliResult unwritableOutput =
        runCli({"merge", files.table, files.drop, "-o", missing, "--check", files.dir.path("check.tsv")});
    EXPECT_EQ(unwritableOutput.exitStatus, 1);
    EXPECT_FALSE(std::filesystem::exists(files.dir.path("check.tsv")));
}

TEST(MergeCheck, WrongUsageExitsTwo)
{
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"merge", "t.str", "d.str", "--check", "-", "-o", "-"},
         "標準出力に書けるのは --check, --rows, -o の一つだけです"},
        {{"merge", "t.str", "d.str", "--rows", "-", "--check", "-"},
         "標準出力に書けるのは --check, --rows, -o の一つだけです"},
        // Without --check on standard output, the message is the one from before --check.
        {{"merge", "t.str", "d.str", "--rows", "-", "-o", "-", "--check", "c.tsv"},
         "標準出力に書けるのは --rows か -o の一つだけです"},
        {{"merge", "t.str", "d.str", "--check"}, "--check に値がありません"},
    };
    for (const Case& c : cases) {
        const CliResult result = runCli(c.args);
        EXPECT_EQ(result.exitStatus, 2) << c.message;
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')), "quillane-cli: " + c.message);
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
}  // namespace quillane::test
