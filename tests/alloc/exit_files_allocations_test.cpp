// SPDX-License-Identifier: GPL-3.0-or-later
// What the window writes and reads outside its commands, with each allocation failing in turn:
// the exit backup with the remembered file names, and the settings file.

#include <gtest/gtest.h>

#include <optional>

#include "alloc/allocation_loop.h"
#include "alloc/table_state.h"
#include "platform/code_page.h"
#include "platform/settings_file.h"
#include "support/recording_feedback.h"
#include "support/temp_dir.h"
#include "table/row_table.h"
#include "table/table_file.h"
#include "ui/exit_files.h"

namespace quillane {
namespace {

using test::FailedRun;
using test::readFile;

// Fails each allocation in turn while the exit backup is written and while the settings file is
// read and written, then checks what is left on disk. Each test hands failEachAllocation a
// preparation that puts the old contents back, the operation, and a check against the old and the
// expected new contents. A failed write may leave either of the two, so the checks accept both but
// nothing in between.
const std::string kOldOpenFile = "/old/open.str";
const std::string kOldSettings =
    "[File Section]\r\nLast Openfile=" + kOldOpenFile + "\r\n[Other]\r\nkey=value\r\n";
const std::string kOldBackup = "TXT\r\nNumStrings 0\r\n";

class ExitFilesAllocations : public testing::Test {
protected:
    ExitFilesAllocations() { test::fillTable(m_table, 12); }

    std::string settingsPath() const { return m_dir.path("quillane.ini"); }

    const CodePage m_codePage;
    RowTable m_table{m_codePage};
    test::RecordingFeedback m_feedback;
    test::TempDir m_dir;
};

TEST_F(ExitFilesAllocations, BackupFailsWithTheMemoryMessageAndKeepsThePreviousBackup)
{
    const UserFiles files = userFilesIn(m_dir.path(""));
    // Rebuilt by each preparation, so that nothing the object holds passes from one run to the
    // next and its construction is not among the allocations that fail.
    std::optional<ExitFiles> exitFiles;
    const auto prepare = [&] {
        m_dir.write("quillane.ini", kOldSettings);
        m_dir.write("backup.str", kOldBackup);
        // A backup moved aside by the run before would make the check below believe that this run
        // had moved it. Removing a file that is not there is no error.
        std::filesystem::remove(files.backupPath + ".1");
        exitFiles.emplace(files);
    };
    const auto write = [&] { exitFiles->write(m_table, "/new/open.str", "/new/save.str", m_feedback); };
    prepare();
    // One run without a failure gives the bytes that a finished write must leave.
    write();
    const std::string newBackup = readFile(files.backupPath);
    const std::string newSettings = readFile(files.settingsPath);
    // If the write changed nothing in the settings, the runs below would prove nothing about them.
    ASSERT_NE(newSettings, kOldSettings);

    const std::vector<std::string> before = test::tableState(m_table);
    const std::size_t runs = test::failEachAllocation(prepare, write, [&](const FailedRun& run) {
        if (run.message) {
            EXPECT_TRUE(test::failedWithTheMemoryMessage(run));
        } else {
            // A run can finish although an allocation failed; the new backup must then be
            // complete.
            EXPECT_EQ(readFile(files.backupPath), newBackup);
        }
        EXPECT_EQ(test::tableState(m_table), before);
        // The previous backup is whole in one of the two files; a backup.str is whole.
        const bool moved = std::filesystem::exists(files.backupPath + ".1");
        EXPECT_EQ(readFile(moved ? files.backupPath + ".1" : files.backupPath), kOldBackup);
        // A failure between moving the old backup and putting the new one in place leaves no
        // backup.str, which is allowed. If there is one beside the moved file, it must be the new
        // one.
        if (moved && std::filesystem::exists(files.backupPath)) {
            EXPECT_EQ(readFile(files.backupPath), newBackup);
        }
        // The settings are written after the backup, key by key: each write old or new.
        const std::string settings = readFile(files.settingsPath);
        // Only the foreign section is compared, because the remembered names may be partly updated
        // after a failure.
        EXPECT_NE(settings.find("[Other]\r\nkey=value\r\n"), std::string::npos) << settings;
        std::set<std::string> names = test::namesIn(m_dir.path(""));
        // Either backup name may be present or absent after a failure. With both taken out, any
        // leftover temporary file shows up as an extra name.
        names.erase("backup.str");
        names.erase("backup.str.1");
        EXPECT_EQ(names, std::set<std::string>{"quillane.ini"});
    });
    EXPECT_GT(runs, 10u);
}

TEST_F(ExitFilesAllocations, SettingsFailWithTheMemoryMessage)
{
    const auto prepare = [&] { m_dir.write("quillane.ini", kOldSettings); };
    std::string value;
    // The section and key are asked for in lower case though the file has capitals, so the
    // expected value is found only if the lookup ignores case.
    const std::size_t reads = test::failEachAllocation(
        [&] {
            prepare();
            value.clear();
        },
        [&] { value = SettingsFile(settingsPath()).read("file section", "last openfile"); },
        [&](const FailedRun& run) {
            EXPECT_TRUE(test::endedAsItMust(run, value, std::string(), kOldOpenFile));
        });
    EXPECT_GT(reads, 0u);
    // The last run, which met no failure, is not passed to the check, so its result is tested
    // here.
    EXPECT_EQ(value, kOldOpenFile);

    const std::string newSettings =
        writeSettingsValue(kOldSettings, "File Section", "Last Savefile", "/new/save.str");
    const std::size_t writes = test::failEachAllocation(
        prepare,
        [&] { SettingsFile(settingsPath()).write("File Section", "Last Savefile", "/new/save.str"); },
        [&](const FailedRun& run) {
            // A write that failed may have replaced its file whole.
            const std::string settings = readFile(settingsPath());
            // The state accepted after a failure is picked by what the file holds: the new text if
            // it matches exactly, otherwise the old text, so a half-written file matches neither.
            EXPECT_TRUE(test::endedAsItMust(
                run, settings, settings == newSettings ? newSettings : kOldSettings, newSettings));
            EXPECT_EQ(test::namesIn(m_dir.path("")).size(), 1u);
        });
    EXPECT_GT(writes, 0u);
    EXPECT_EQ(readFile(settingsPath()), newSettings);
}

}  // namespace
}  // namespace quillane
