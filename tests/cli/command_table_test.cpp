// SPDX-License-Identifier: GPL-3.0-or-later
// Each command of the table is checked and run from its own row: the parser takes its files and
// options as the row says, and the program runs the row's own function.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "cli/commands.h"
#include "cli/options.h"

namespace quillane::test {
namespace {

std::string usageError(const std::string& message)
{
    return "quillane-cli: " + message + "\n\n" + usageText();
}

TEST(CommandTable, EveryCommandTakesItsFilesAndOptionsAndRunsItsOwnFunction)
{
    // What each command writes for files that hold nothing: enough to tell its function from
    // any other command's.
    const std::map<std::string, std::string> outputForEmptyFiles = {
        {"entries", ""},
        {"load", "読込件数：0\n"},
        {"merge", "読込：0 同一：0 全置換：0 部分置換：0 追加：0\n"},
        {"export", "読込件数：0\n書出件数：0\n"},
    };
    TempDir dir;
    const std::string empty = dir.write("empty", "");
    // An export needs to know what to write where.
    const std::vector<std::string> exportOptions = {"--to", "po", "-o", dir.path("out.po")};
    const auto run = [&](const Command& command, std::size_t fileCount,
                         const std::vector<std::string>& options = {}) {
        std::vector<std::string> args{std::string(command.name)};
        args.insert(args.end(), fileCount, empty);
        if (command.exports) {
            args.insert(args.end(), exportOptions.begin(), exportOptions.end());
        }
        args.insert(args.end(), options.begin(), options.end());
        return runCli(args);
    };

    for (const Command& command : commands()) {
        SCOPED_TRACE(command.name);
        const auto expected = outputForEmptyFiles.find(std::string(command.name));
        ASSERT_NE(expected, outputForEmptyFiles.end()) << "a command this test does not know";
        const CliResult result = run(command, command.fewestFiles);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(result.out, expected->second);

        EXPECT_EQ(run(command, command.fewestFiles - 1).err, usageError("ファイルの数が合いません"));
        if (command.mostFiles != kAnyNumberOfFiles) {
            EXPECT_EQ(run(command, command.mostFiles + 1).err, usageError("ファイルの数が合いません"));
        }
        const CliResult saved = run(command, command.fewestFiles, {"-o", dir.path("out.str")});
        if (command.takesTableOptions) {
            EXPECT_EQ(saved.exitStatus, 0) << saved.err;
        } else {
            EXPECT_EQ(saved.exitStatus, 2);
            EXPECT_EQ(saved.err, usageError(std::string(command.name) +
                                            " にはオプション --sort, --rows, -o は使えません"));
        }
        const CliResult checked = run(command, command.fewestFiles, {"--check", dir.path("check.tsv")});
        if (command.takesCheck) {
            EXPECT_EQ(checked.exitStatus, 0) << checked.err;
        } else {
            EXPECT_EQ(checked.exitStatus, 2);
            EXPECT_EQ(checked.err,
                      usageError(std::string(command.name) + " にはオプション --check は使えません"));
        }
    }
}

}  // namespace
}  // namespace quillane::test
