// SPDX-License-Identifier: GPL-3.0-or-later
// quillane-cli export: the rows of a table, merged with a drop when one is given, written for
// translators' tools.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "cli/options.h"
#include "support/str_text.h"

namespace quillane::test {
namespace {

// Runs the built program as a child process through runCli and compares its exit status, both
// output streams and the written files with expected text. Each test that writes files keeps them
// in a TempDir of its own, which has to outlive the runs because tables, drops and outputs are
// passed by path. The tests go from merging and choosing rows, through repeated IDs and text a
// format cannot hold, to command lines refused with status 2.
TEST(ExportCommand, MergesTheDropThenWritesTheRowsChosenInTheOrderAsked)
{
    TempDir dir;
    const std::string drop = dir.write("drop.str", kDropStr);
    const std::string csv = dir.write("drop.csv", kDropCsv);
    // small.str merged with the drops: IDS_B 同一, ids_a 部置, MSG_C untouched, IDS_NEW 追加.
    const CliResult changed =
        runCli({"export", dataFile("small.str"), drop, csv, "--to", "po", "--only", "changed", "-o", "-"});
    ASSERT_EQ(changed.exitStatus, 0) << changed.err;
    // The raw string is closed around QUILLANE_VERSION so that the macro's literal is joined in;
    // each \n inside it is a backslash and an n, as PO writes it. The pair SAY, tell matches "say"
    // whatever its case, so ids_a has its new text as msgid and the old one in the #| line.
    EXPECT_EQ(changed.out, R"(msgid ""
msgstr ""
"Project-Id-Version: small.str\n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"
"X-Source-Language: ja\n"
"X-Generator: quillane-cli )" QUILLANE_VERSION R"(\n"

#. 状態: 部置
#| msgid "say \"hi\""
msgctxt "ids_a"
msgid "tell \"hi\""
msgstr ""

#. 状態: 追加
msgctxt "IDS_NEW"
msgid "new"
msgstr ""
)");
    // Standard output holds the PO here, so the counts go to standard error. One entry came from
    // drop.str and two from drop.csv.
    EXPECT_EQ(changed.err, "読込：3 同一：1 全置換：0 部分置換：1 追加：1\n書出件数：2\n");

    // Column 3 is the ID and the minus sign reverses the order, so MSG_C comes before IDS_B. A row
    // found identical counts as unchanged, like one that no entry touched.
    const CliResult unchanged =
        runCli({"export", dataFile("small.str"), drop, csv, "--to", "xliff2", "--only", "unchanged", "--sort",
                "-3", "--source-language", "ja-JP", "--target-language", "en_US", "-o", dir.path("out.xlf")});
    ASSERT_EQ(unchanged.exitStatus, 0) << unchanged.err;
    EXPECT_EQ(unchanged.out, "読込：3 同一：1 全置換：0 部分置換：1 追加：1\n書出件数：2\n");
    EXPECT_EQ(unchanged.err, "");
    const std::string xliff = readFile(dir.path("out.xlf"));
    // Unit numbers follow the order of writing: MSG_C is u1 although it is the table's third row.
    EXPECT_NE(xliff.find("srcLang=\"ja-JP\" trgLang=\"en_US\">\n  <file id=\"f1\" original=\"small.str\">\n"
                         "    <unit id=\"u1\" name=\"MSG_C\">\n"),
              std::string::npos)
        << xliff;
    EXPECT_NE(xliff.find("<unit id=\"u2\" name=\"IDS_B\">\n      <notes>\n        <note>状態: 同一</note>\n"),
              std::string::npos)
        << xliff;
}

TEST(ExportCommand, WritesTheFirstRowOfAnIdAndTellsHowManyWereLeftOut)
{
    TempDir dir;
    // IDs are compared without regard to case, so ids_a repeats IDS_A just as the third row does:
    // three read, one written, two left out.
    const std::string table =
        dir.write("table.str", strText({{"IDS_A", "one"}, {"ids_a", "two"}, {"IDS_A", "three"}}));
    const CliResult result = runCli({"export", table, "--to", "xliff", "-o", dir.path("out.xlf")});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "読込件数：3\n書出件数：1\n");
    EXPECT_EQ(result.err, "ID が前の行と重複する 2 行は書き出していません\n");
    const std::string xliff = readFile(dir.path("out.xlf"));
    EXPECT_NE(xliff.find("<source>one</source>"), std::string::npos) << xliff;
    EXPECT_EQ(xliff.find("<source>two</source>"), std::string::npos) << xliff;
}

// A row the format cannot hold fails naming it, and the file -o names stays as it was.
TEST(ExportCommand, FailsWithoutTouchingTheFileWhenARowCannotBeWritten)
{
    TempDir dir;
    // The good row comes first, so writing row by row straight into the file would have replaced
    // its content before IDS_BELL fails.
    const std::string table = dir.write("table.str", strText({{"IDS_A", "ok"}, {"IDS_BELL", "ring \x07"}}));
    const std::string kept = dir.write("out.xlf", "kept");
    const CliResult xliff = runCli({"export", table, "--to", "xliff", "-o", kept});
    EXPECT_EQ(xliff.exitStatus, 1);
    EXPECT_EQ(xliff.out, "");
    EXPECT_EQ(xliff.err,
              kept + ": ID \"IDS_BELL\" のテキストに XLIFF に書けない制御文字 (U+0007) があります.\n");
    EXPECT_EQ(readFile(kept), "kept");
    // The listing shows that the failed run left no temporary file in the folder either.
    EXPECT_EQ(namesIn(dir.path("")), (std::set<std::string>{"table.str", "out.xlf"}));

    // PO holds the character as an escape.
    const CliResult po = runCli({"export", table, "--to", "po", "-o", "-"});
    ASSERT_EQ(po.exitStatus, 0) << po.err;
    EXPECT_NE(po.out.find("msgctxt \"IDS_BELL\"\nmsgid \"ring \\a\"\n"), std::string::npos) << po.out;

    const CliResult noFolder = runCli({"export", table, "--to", "po", "-o", dir.path("no/such.po")});
    EXPECT_EQ(noFolder.exitStatus, 1);
    // rfind from position 0 can match only at the start, so the message must begin with the path,
    // while the reason after it stays open.
    EXPECT_EQ(noFolder.err.rfind(dir.path("no/such.po") + ": ", 0), 0u) << noFolder.err;
}

TEST(ExportCommand, WrongUsage)
{
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string table = dataFile("small.str");
    // Each command line has one thing wrong, so its message can be compared whole. An empty
    // language tag is refused too, and its message ends right after the colon and space.
    const Case cases[] = {
        {{"export", table, "--to", "po", "-o", "-", "--rows", "rows.csv"},
         "export にはオプション --rows は使えません"},
        {{"export", table, "--to", "po", "-o", "-", "--check", "-"},
         "export にはオプション --check は使えません"},
        {{"export", table, "-o", "-"}, "export には --to が必要です"},
        {{"export", table, "--to", "po"}, "export には -o が必要です"},
        {{"export", "--to", "po", "-o", "-"}, "ファイルの数が合いません"},
        {{"export", table, "--to", "mo", "-o", "-"}, "--to は po, xliff, xliff2 のどれかです: mo"},
        {{"export", table, "--to", "po", "--only", "all", "-o", "-"},
         "--only は changed か unchanged です: all"},
        {{"export", table, "--to", "po", "--target-language", "en US", "-o", "-"},
         "--target-language は言語タグ（英数字と - と _）です: en US"},
        {{"export", table, "--to", "po", "--source-language", "", "-o", "-"},
         "--source-language は言語タグ（英数字と - と _）です: "},
        {{"load", table, "--to", "po"},
         "load にはオプション --to, --only, --source-language, --target-language は使えません"},
        {{"merge", table, table, "--only", "changed"},
         "merge にはオプション --to, --only, --source-language, --target-language は使えません"},
        {{"entries", table, "--target-language", "en"},
         "entries にはオプション --to, --only, --source-language, --target-language は使えません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CliResult result = runCli(c.args);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "quillane-cli: " + c.message + "\n\n" + usageText());
    }
}

}  // namespace
}  // namespace quillane::test
