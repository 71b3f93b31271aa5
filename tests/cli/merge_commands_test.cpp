// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "cli/cli_runner.h"
#include "platform/code_page.h"
#include "support/str_text.h"

namespace quillane::test {
namespace {

// Status words as the row listing writes them: bytes of the table code page.
std::string sjis(const std::string& utf8)
{
    return CodePage(932).fromUtf8(utf8);
}

TEST(MergeCommands, EntriesPrintsTheCombinedListOfTheFiles)
{
    TempDir dir;
    const CliResult result =
        runCli({"entries", dir.write("drop.str", kDropStr), dir.write("drop.csv", kDropCsv)});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "IDS_B=\x95\x5c\x8e\xa6\r\nIDS_NEW=new\r\nSAY=tell\r\n");
    EXPECT_EQ(result.err, "");
}

TEST(MergeCommands, MergeAppliesTheDropsAsOneDropThenListsSortsAndSaves)
{
    TempDir dir;
    const CliResult result =
        runCli({"merge", dataFile("small.str"), dir.write("drop.str", kDropStr),
                dir.write("drop.csv", kDropCsv), "--rows", "-", "-o", dir.path("out.str")});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "\"   1\",\"" + sjis("同一") +
                              "\",\"IDS_B\",\"\x95\x5c\x8e\xa6\",\"\"\r\n"
                              "\"   2\",\"" +
                              sjis("部置") +
                              "\",\"ids_a\",\"tell \"\"hi\"\"\",\"say \"\"hi\"\"\"\r\n"
                              "\"   3\",\"\",\"MSG_C\",\"\",\"\"\r\n"
                              "\"   4\",\"" +
                              sjis("追加") + "\",\"IDS_NEW\",\"new\",\"\"\r\n");
    EXPECT_EQ(result.err, "読込：3 同一：1 全置換：0 部分置換：1 追加：1\n");
    EXPECT_EQ(readFile(dir.path("out.str")), strText({{"IDS_B", "\x95\x5c\x8e\xa6"},
                                                      {"ids_a", "tell \"\"hi\"\""},
                                                      {"MSG_C", ""},
                                                      {"IDS_NEW", "new"}}));

    const CliResult sorted =
        runCli({"merge", dataFile("small.str"), dir.path("drop.csv"), "--sort", "-3", "--rows", "-"});
    ASSERT_EQ(sorted.exitStatus, 0) << sorted.err;
    EXPECT_EQ(sorted.out.substr(0, sorted.out.find("\r\n")),
              "\"   3\",\"\",\"MSG_C\",\"\",\"\"");  // by ID, descending
    EXPECT_EQ(sorted.err, "読込：2 同一：0 全置換：0 部分置換：1 追加：1\n");
}

TEST(MergeCommands, UnreadableDropFailsAndWritesNothing)
{
    TempDir dir;
    const std::string missing = dir.path("missing.csv");
    const CliResult result = runCli({"merge", dataFile("small.str"), dir.write("drop.csv", kDropCsv), missing,
                                     "-o", dir.path("out.str")});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "ファイル \"" + missing + "\" は開けません。指定されたファイルが見つかりません.\n");
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir.path("out.str")));

    const CliResult folder = runCli({"entries", dir.path("")});
    EXPECT_EQ(folder.exitStatus, 1);
    EXPECT_EQ(folder.err,
              "ファイル \"" + dir.path("") + "\" は開けません。指定されたパスはフォルダーです.\n");

    // The drop is read while the table loads; when both fail, the table's failure is the one
    // told (reading /proc/self/mem from its start fails with EIO).
    const CliResult both = runCli({"merge", "/proc/self/mem", missing, "-o", dir.path("out.str")});
    EXPECT_EQ(both.exitStatus, 1);
    EXPECT_EQ(both.err, "/proc/self/mem: I/O エラー (5)\n");  // no "." after ")"
    EXPECT_FALSE(std::filesystem::exists(dir.path("out.str")));
}

// A dropped file may be a pipe whose writer goes on for long. When the table cannot be loaded,
// that failure is told at once, without waiting for the pipe to end.
TEST(MergeCommands, TableFailureIsToldWithoutWaitingForADroppedPipe)
{
    TempDir dir;
    const std::string pipe = dir.path("drop.fifo");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int writeEnd = ::open(pipe.c_str(), O_RDWR | O_CLOEXEC);  // a writer that never writes
    ASSERT_GE(writeEnd, 0);

    // Should the command wait for the pipe after all, the pipe ends after ten seconds and the
    // test fails instead of hanging.
    std::mutex mutex;
    std::condition_variable commandEnded;
    bool ended = false;
    bool pipeEndedByWatchdog = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!commandEnded.wait_for(lock, std::chrono::seconds(10), [&] { return ended; })) {
            pipeEndedByWatchdog = true;
            ::close(writeEnd);
        }
    });
    const CliResult result = runCli({"merge", "/proc/self/mem", pipe, "-o", dir.path("out.str")});
    {
        const std::lock_guard lock(mutex);
        ended = true;
    }
    commandEnded.notify_one();
    watchdog.join();
    if (!pipeEndedByWatchdog) {
        ::close(writeEnd);
    }

    EXPECT_FALSE(pipeEndedByWatchdog);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "/proc/self/mem: I/O エラー (5)\n");
}

}  // namespace
}  // namespace quillane::test
