// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's own rules: it never reports a loss as success, reads pipes and standard
// input like files, keeps standard output for data, and takes its options as getopt_long does.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_runner.h"

namespace quillane::test {
namespace {

// The rows of small.str sorted by ID, as --rows writes them.
const char* const kRowsById =
    "\"   2\",\"\",\"ids_a\",\"say \"\"hi\"\"\",\"\"\r\n"
    "\"   1\",\"\",\"IDS_B\",\"\x95\x5c\x8e\xa6\",\"\"\r\n"
    "\"   3\",\"\",\"MSG_C\",\"\",\"\"\r\n";

const char* const kKeptContent = "an existing table";

// "{dir}" stands for the folder the command runs in, "{data}" for the test data folder.
std::string expanded(std::string text, const std::string& folder)
{
    for (const auto& [name, value] :
         {std::pair<std::string, std::string>{"{dir}", folder}, {"{data}", QUILLANE_TEST_DATA}}) {
        for (std::size_t at = text.find(name); at != std::string::npos;
             at = text.find(name, at + value.size())) {
            text.replace(at, name.size(), value);
        }
    }
    return text;
}

TEST(CommandLineRules, ExitStatusOutputAndMessages)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;  // run in a folder holding the files written below
        CliStreams streams;             // `input` and `output` are names in that folder or absolute
        int exitStatus;
        std::string out;
        std::string errContains;
    };
    // clang-format off
    const Case cases[] = {
        // A table that is not there fails, and the file -o names is left as it was.
        {"missing table, load", {"load", "nosuch.str", "-o", "keep.str"}, {}, 1, "",
         "ファイル \"{dir}/nosuch.str\" は開けません。指定されたファイルが見つかりません.\n"},
        {"missing table, merge", {"merge", "nosuch.str", "drop.csv", "-o", "keep.str"}, {}, 1, "",
         "ファイル \"{dir}/nosuch.str\" は開けません。指定されたファイルが見つかりません.\n"},
        {"table is a folder", {"load", "{dir}", "-o", "keep.str"}, {}, 1, "",
         "ファイル \"{dir}\" は開けません。指定されたパスはフォルダーです.\n"},
        {"empty table on purpose", {"load", "/dev/null"}, {}, 0, "読込件数：0\n", ""},
        // Every write to standard output is checked.
        {"entries to a full disk", {"entries", "drop.csv"}, {.output = "/dev/full"}, 1, "", "標準出力: ディスクに十分な空き領域がありません"},
        {"rows to a full disk", {"load", "{data}/small.str", "--rows", "-"}, {.output = "/dev/full"}, 1, "",
         "標準出力: "},
        {"reader of the output gone", {"entries", "big.csv"}, {.readerGone = true}, 1, "", "標準出力: パイプは終了しました"},
        // Pipes and standard input read like the same file given by name.
        {"csv through a pipe", {"entries", "/dev/stdin"}, {.input = "drop.csv"}, 0, kDropCsvEntries, ""},
        {"csv through -", {"entries", "-"}, {.input = "drop.csv"}, 0, kDropCsvEntries, ""},
        {"str through a pipe", {"entries", "/dev/stdin"}, {.input = "drop.str"}, 0, kDropStrEntries, ""},
        {"str through -", {"entries", "-"}, {.input = "drop.str"}, 0, kDropStrEntries, ""},
        {"merge of a pipe", {"merge", "{data}/small.str", "/dev/stdin"}, {.input = "drop.csv"}, 0,
         "読込：2 同一：0 全置換：0 部分置換：1 追加：1\n", ""},
        {"table through -", {"load", "-", "--rows", "-", "--sort", "3"}, {.input = "{data}/small.str"}, 0,
         kRowsById, "読込件数：3\n"},
        {"standard input twice", {"merge", "-", "/dev/stdin"}, {}, 2, "", "標準入力を読めるのは一つのファイルだけです"},
        {"standard output twice", {"load", "/dev/null", "--rows", "-", "-o", "-"}, {}, 2, "", "標準出力"},
        // Options as getopt_long reads them.
        {"--sort=K", {"load", "{data}/small.str", "--sort=3", "--rows", "-"}, {}, 0, kRowsById, "読込件数：3\n"},
        {"-- before a name with -", {"entries", "--", "-drop.csv"}, {}, 0, kDropCsvEntries, ""},
        {"a name with - without --", {"entries", "-drop.csv"}, {}, 2, "", "不明なオプションです: -d"},
        {"--version", {"--version"}, {}, 0, "quillane-cli " QUILLANE_VERSION "\n", ""},
        {"--encoding utf-8", {"entries", "drop.str", "--encoding", "utf-8"}, {}, 0, "IDS_B=表示\r\n", ""},
        {"--encoding other", {"entries", "drop.str", "--encoding", "sjis"}, {}, 2, "", "--encoding"},
        // Standard output holds the data alone; the status line goes to stderr then.
        {"-o -", {"load", "drop.str", "-o", "-"}, {}, 0, kDropStr, "読込件数：1\n"},
        // A row takes the ID and text of the block's entry line, split at its first "=".
        {"id with = in rows", {"load", "equals.str", "--rows", "-"}, {}, 0,
         "\"   1\",\"\",\"IDS_A\",\"B=C\",\"\"\r\n", "読込件数：1\n"},
        // Each failure names the file it concerns.
        {"unwritable rows", {"load", "drop.str", "--rows", "missing/rows.csv"}, {}, 1, "",
         "missing/rows.csv: ファイルが見つかりません.\n"},
    };
    // clang-format on

    std::string bigCsv;
    for (int i = 0; i < 10000; ++i) {
        bigCsv += "IDS_" + std::to_string(i) + ",,more than a pipe holds\r\n";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("drop.str", kDropStr);
        dir.write("drop.csv", kDropCsv);
        dir.write("-drop.csv", kDropCsv);
        dir.write("big.csv", bigCsv);
        dir.write("equals.str", "StringInfo\r\n\tID     \"IDS_A=B\"\r\n\tValue  \"C\"\r\n");
        const std::string kept = dir.write("keep.str", kKeptContent);
        const std::string folder = std::filesystem::path(kept).parent_path().string();
        std::vector<std::string> args;
        for (const std::string& arg : c.args) {
            args.push_back(expanded(arg, folder));
        }
        CliStreams streams = c.streams;
        streams.folder = folder;
        streams.input = expanded(c.streams.input, folder);

        const CliResult result = runCli(args, streams);
        EXPECT_EQ(result.exitStatus, c.exitStatus);
        EXPECT_EQ(result.out, c.out);
        EXPECT_NE(result.err.find(expanded(c.errContains, folder)), std::string::npos) << result.err;
        if (std::find(args.begin(), args.end(), "keep.str") != args.end()) {
            EXPECT_EQ(readFile(kept), kKeptContent);  // the file -o names is left as it was
        }
    }
}

}  // namespace
}  // namespace quillane::test
