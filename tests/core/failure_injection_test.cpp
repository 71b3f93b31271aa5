// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing that fail for real: a full file system, read-only folders and files, a
// missing folder, files without read permission, devices and pipes. Whatever fails, the
// message is exact, the file on disk keeps every byte it had, and the table keeps its rows.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "files/delimited_file.h"
#include "files/entry_list.h"
#include "files/str_file.h"
#include "merge/apply_merge_list.h"
#include "merge/drop_processing.h"
#include "platform/code_page.h"
#include "platform/settings_file.h"
#include "platform/text_comparison.h"
#include "support/expect_failure.h"
#include "support/file_system_faults.h"
#include "support/operation_ended.h"
#include "support/recording_feedback.h"
#include "support/str_entries.h"
#include "support/str_text.h"
#include "support/temp_dir.h"
#include "table/row_table.h"
#include "table/table_file.h"

namespace quillane {
namespace {

using test::Deadline;
using test::ImmutableFlag;
using test::Mount;
using test::namesIn;
using test::readFile;
using test::RecordingFeedback;
using test::UnprivilegedFileAccess;

const std::string kAccessDenied = "ファイルへのアクセスが拒否されました";
const std::string kDiskFull = "I/O エラー (28)";

const char* const kCannotMount = "cannot mount here (mounting needs CAP_SYS_ADMIN)";
const char* const kNoImmutable = "this file system does not take the immutable attribute";
const char* const kNoFileUser = "cannot change the file-system user ID here";

const std::string kOldTable = test::strText({{"IDS_OLD", "saved before"}});

// Every field of every row, to see that a failed operation left the table as it was.
std::vector<std::string> rowsOf(const RowTable& table)
{
    std::vector<std::string> rows;
    for (const Row& row : table.rows()) {
        rows.push_back(std::to_string(row.number) + "|" + std::to_string(static_cast<int>(row.status)) + "|" +
                       row.id + "|" + row.text + "|" + row.previous + "|" + (row.selected ? "s" : "-"));
    }
    return rows;
}

class FailureInjection : public testing::Test {
protected:
    FailureInjection()
    {
        // Open to others, so that an unprivileged reader meets the file's own permissions.
        ::chmod(m_dir.path("").c_str(), 0755);
        m_table.append("IDS_A", "alpha");
        m_table.append("IDS_B", std::string(2000, 'b') + "\x95\x5c");  // larger than one page
        m_table.at(1).previous = "before";
        m_table.at(1).status = RowStatus::Replaced;
        m_table.at(0).selected = true;
    }

    std::string fileWithMode(const std::string& name, const std::string& bytes, mode_t mode) const
    {
        const std::string path = m_dir.write(name, bytes);
        ::chmod(path.c_str(), mode);
        return path;
    }

    std::string folder(const std::string& name) const
    {
        std::filesystem::create_directory(m_dir.path(name));
        return m_dir.path(name);
    }

    // Saving onto `path` fails with `message`, leaves the folder's files and the old file's
    // bytes as they were, reports nothing and does not touch the table.
    void expectSaveFails(const std::string& path, const std::string& message)
    {
        // The folders of this test are watched for stray files; a device has no old bytes.
        const std::string parent = std::filesystem::path(path).parent_path().string();
        const bool folderExists =
            (parent + "/").starts_with(m_dir.path("")) && std::filesystem::is_directory(parent);
        const std::set<std::string> filesBefore = folderExists ? namesIn(parent) : std::set<std::string>();
        const bool oldFileExists = std::filesystem::is_regular_file(path);
        const std::string oldBytes = oldFileExists ? readFile(path) : std::string();
        const std::vector<std::string> rowsBefore = rowsOf(m_table);
        RecordingFeedback feedback;
        feedback.status = "shown before";

        EXPECT_FAILURE(saveTable(path, m_table, feedback), message);

        if (folderExists) {
            EXPECT_EQ(namesIn(parent), filesBefore);  // no temporary file left behind
        }
        if (oldFileExists) {
            EXPECT_EQ(readFile(path), oldBytes);
        }
        EXPECT_EQ(rowsOf(m_table), rowsBefore);
        EXPECT_EQ(feedback.beeps, 0);
        EXPECT_EQ(feedback.status, "shown before");
    }

    test::TempDir m_dir;
    CodePage m_codePage;
    TextComparison m_comparison{m_codePage, "ja"};
    RowTable m_table{m_codePage};
};

TEST_F(FailureInjection, SaveOntoAFullFileSystemKeepsTheOldFile)
{
    const Mount disk = Mount::tinyFileSystem(folder("disk"), 64 * 1024);
    if (!disk.isMounted()) {
        GTEST_SKIP() << kCannotMount;
    }
    const std::string path = disk.path("table.str");
    std::ofstream(path, std::ios::binary) << kOldTable;
    test::fillFileSystem(disk.path(""));
    expectSaveFails(path, kDiskFull);
}

TEST_F(FailureInjection, SaveOntoAFullDeviceFails)
{
    expectSaveFails("/dev/full", kDiskFull);
}

// A folder that takes no new file: a new file cannot be saved there, and a file that is there
// is written in place (its copy of the old bytes goes to the temporary folder).
TEST_F(FailureInjection, SaveIntoAnImmutableFolderWritesOnlyItsFileInPlace)
{
    const std::string path = folder("locked") + "/backup.str";
    std::ofstream(path, std::ios::binary) << kOldTable;
    RecordingFeedback feedback;
    saveTable(m_dir.path("expected.str"), m_table, feedback);
    const ImmutableFlag locked(m_dir.path("locked"));
    if (!locked.isSet()) {
        GTEST_SKIP() << kNoImmutable;
    }
    expectSaveFails(m_dir.path("locked/new.str"), kAccessDenied);
    saveTable(path, m_table, feedback);
    EXPECT_EQ(readFile(path), readFile(m_dir.path("expected.str")));
    EXPECT_EQ(namesIn(m_dir.path("locked")), std::set<std::string>{"backup.str"});
}

TEST_F(FailureInjection, SaveIntoAReadOnlyMountKeepsTheOldFile)
{
    const std::string path = m_dir.write("table.str", kOldTable);
    const Mount readOnly = Mount::readOnly(m_dir.path(""));
    if (!readOnly.isMounted()) {
        GTEST_SKIP() << kCannotMount;
    }
    expectSaveFails(path, kAccessDenied);
}

TEST_F(FailureInjection, SaveOntoAnImmutableFileKeepsIt)
{
    const std::string path = m_dir.write("backup.str", kOldTable);
    const ImmutableFlag locked(path);
    if (!locked.isSet()) {
        GTEST_SKIP() << kNoImmutable;
    }
    expectSaveFails(path, kAccessDenied);
}

TEST_F(FailureInjection, SaveOntoAFileWithoutWritePermissionKeepsIt)
{
    const std::string path = fileWithMode("table.str", kOldTable, 0444);
    const UnprivilegedFileAccess unprivileged;
    if (!unprivileged.isActive()) {
        GTEST_SKIP() << kNoFileUser;
    }
    expectSaveFails(path, kAccessDenied);
}

TEST_F(FailureInjection, SaveIntoAMissingFolderFails)
{
    expectSaveFails(m_dir.path("missing/table.str"), "ファイルが見つかりません");
}

// Permission bits do not stop root, so the reader takes the permissions of "nobody".
TEST_F(FailureInjection, LoadingAFileWithoutReadPermissionKeepsTheRows)
{
    const std::string path = fileWithMode("secret.str", kOldTable, 0);
    const UnprivilegedFileAccess unprivileged;
    if (!unprivileged.isActive()) {
        GTEST_SKIP() << kNoFileUser;
    }
    const std::vector<std::string> rowsBefore = rowsOf(m_table);
    RecordingFeedback feedback;
    feedback.status = "shown before";

    EXPECT_FAILURE(loadTable(path, m_table, m_codePage, feedback), kAccessDenied);

    EXPECT_EQ(rowsOf(m_table), rowsBefore);
    EXPECT_EQ(feedback.status, "shown before");
    EXPECT_TRUE(test::operationEnded(feedback, m_table, 0));

    EntryList entries;
    entries.append("IDS_X=left over");
    EXPECT_FAILURE(loadDelimitedFile(path, entries, m_codePage),
                   "ファイル \"" + path + "\" は開けません。アクセスが拒否されました");
    EXPECT_TRUE(entries.empty());
}

// A drop is read whole before anything is applied: one file that cannot be read leaves the
// table as it was.
class DropFailure : public FailureInjection {
protected:
    void expectDropFails(const std::string& unreadable, const std::string& message)
    {
        const std::vector<std::string> rowsBefore = rowsOf(m_table);
        RecordingFeedback feedback;
        EXPECT_FAILURE(processDrop({m_readable, unreadable}, m_table, m_comparison, feedback), message);
        EXPECT_EQ(rowsOf(m_table), rowsBefore);
        EXPECT_EQ(feedback.beeps, 0);
    }

    const std::string m_readable = m_dir.write("good.csv", "IDS_A,old,changed\r\n,a,X\r\n");
};

TEST_F(DropFailure, FileWithoutReadPermission)
{
    const std::string secret = fileWithMode("secret.str", kOldTable, 0);
    const UnprivilegedFileAccess unprivileged;
    if (!unprivileged.isActive()) {
        GTEST_SKIP() << kNoFileUser;
    }
    expectDropFails(secret, kAccessDenied);
}

TEST_F(DropFailure, FileWhoseReadingFails)
{
    expectDropFails("/proc/self/mem", "I/O エラー (5)");  // opens, but reading offset 0 fails
}

// A device or a named pipe dropped on the window must not hang it: a pipe without a writer
// reads as empty, and a device, which may never end, is not read at all.
TEST_F(FailureInjection, DevicesAndPipesNeitherHangNorReadForever)
{
    const Deadline deadline(20);
    const std::string pipe = m_dir.path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);

    EntryList entries;
    test::appendStrEntries(pipe, entries, m_codePage);
    loadDelimitedFile(pipe, entries, m_codePage);
    EXPECT_TRUE(entries.empty());

    for (const std::string device : {"/dev/zero", "/dev/urandom"}) {
        test::appendStrEntries(device, entries, m_codePage);
        EXPECT_TRUE(entries.empty());
        EXPECT_FAILURE(loadDelimitedFile(device, entries, m_codePage),
                       "ファイル \"" + device + "\" は開けません。指定されたパスはファイルではありません");
    }

    const std::vector<std::string> rowsBefore = rowsOf(m_table);
    RecordingFeedback feedback;
    EXPECT_FAILURE(processDrop({"/dev/zero"}, m_table, m_comparison, feedback),
                   "ファイル \"/dev/zero\" は開けません。指定されたパスはファイルではありません");
    EXPECT_EQ(rowsOf(m_table), rowsBefore);
}

TEST_F(FailureInjection, SaveOntoAPipeWithoutReaderFailsAtOnce)
{
    const Deadline deadline(20);
    const std::string pipe = m_dir.path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    expectSaveFails(pipe, "I/O エラー (6)");
}

// The settings file: each way of making it unwritable gives the one message naming it, and
// the file keeps its bytes.
class SettingsFileFailure : public FailureInjection {
protected:
    const std::string kSettings = "[File Section]\r\nLast Openfile=/data/a.str\r\nLast Savefile=\r\n";

    void expectWriteFails(const std::string& path)
    {
        EXPECT_FAILURE(SettingsFile(path).write("File Section", "Last Savefile", "/data/b.str"),
                       path + " に書き込めません");
        EXPECT_EQ(readFile(path), kSettings);
        EXPECT_EQ(SettingsFile(path).read("File Section", "Last Openfile"), "/data/a.str");
    }
};

TEST_F(SettingsFileFailure, ImmutableFile)
{
    const std::string path = m_dir.write("quillane.ini", kSettings);
    const ImmutableFlag locked(path);
    if (!locked.isSet()) {
        GTEST_SKIP() << kNoImmutable;
    }
    expectWriteFails(path);
}

// A folder that takes no new file still lets its settings file be written, in place.
TEST_F(SettingsFileFailure, ImmutableFolderTakesTheSettingsInPlace)
{
    const std::string path = folder("program") + "/quillane.ini";
    std::ofstream(path, std::ios::binary) << kSettings;
    const ImmutableFlag locked(m_dir.path("program"));
    if (!locked.isSet()) {
        GTEST_SKIP() << kNoImmutable;
    }
    SettingsFile(path).write("File Section", "Last Savefile", "/data/b.str");
    EXPECT_EQ(readFile(path), "[File Section]\r\nLast Openfile=/data/a.str\r\nLast Savefile=/data/b.str\r\n");
}

TEST_F(SettingsFileFailure, ReadOnlyMount)
{
    const std::string path = m_dir.write("quillane.ini", kSettings);
    const Mount readOnly = Mount::readOnly(m_dir.path(""));
    if (!readOnly.isMounted()) {
        GTEST_SKIP() << kCannotMount;
    }
    expectWriteFails(path);
}

TEST_F(SettingsFileFailure, FullFileSystem)
{
    const Mount disk = Mount::tinyFileSystem(folder("disk"), 16 * 1024);
    if (!disk.isMounted()) {
        GTEST_SKIP() << kCannotMount;
    }
    const std::string path = disk.path("quillane.ini");
    std::ofstream(path, std::ios::binary) << kSettings;
    test::fillFileSystem(disk.path(""));
    expectWriteFails(path);
}

TEST_F(SettingsFileFailure, UnreadableFileGivesTheDefaults)
{
    const std::string path = fileWithMode("quillane.ini", kSettings, 0);
    const UnprivilegedFileAccess unprivileged;
    if (!unprivileged.isActive()) {
        GTEST_SKIP() << kNoFileUser;
    }
    EXPECT_EQ(SettingsFile(path).read("File Section", "Last Openfile", "none"), "none");
}

}  // namespace
}  // namespace quillane
