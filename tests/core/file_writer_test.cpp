// SPDX-License-Identifier: GPL-3.0-or-later
// Saves that keep what makes a file the user's (its links, owner, group, mode, ACLs and
// extended attributes) and follow links only as the kernel allows; a save that is killed, or
// whose rename or write fails, loses nothing, and what it left is gone after the next save.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <tuple>

#include "platform/file_writer.h"
#include "support/expect_failure.h"
#include "support/file_system_faults.h"
#include "support/temp_dir.h"

namespace quillane {
namespace {

using test::namesIn;
using test::readFile;

const std::string kAccessDenied = "ファイルへのアクセスが拒否されました";
constexpr uid_t kNobody = 65534;

void save(const std::string& path, const std::string& bytes)
{
    AtomicFileWriter writer(path);
    writer.write(bytes);
    writer.commit();
}

struct stat statusOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
}

// A POSIX ACL as the kernel keeps it in system.posix_acl_access (or _default): a version, then
// entries of tag, permissions and ID, in order of tag and ID.
constexpr std::uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
constexpr std::uint32_t kNoId = 0xFFFFFFFF;

std::string aclBytes(std::initializer_list<std::tuple<std::uint16_t, std::uint16_t, std::uint32_t>> entries)
{
    std::string bytes;
    const auto put = [&bytes](auto value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    put(std::uint32_t{2});
    for (const auto& [tag, permissions, id] : entries) {
        put(tag);
        put(permissions);
        put(id);
    }
    return bytes;
}

bool setAttribute(const std::string& path, const char* name, const std::string& value)
{
    return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

std::string attribute(const std::string& path, const char* name)
{
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
    value.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    return value;
}

// TMPDIR, where a copy of old bytes goes when the file's own folder takes none, set for a test.
class TemporaryFolderSetting {
public:
    explicit TemporaryFolderSetting(const std::string& folder)
    {
        if (const char* value = std::getenv("TMPDIR")) {
            m_previous = value;
        }
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderSetting()
    {
        if (m_previous) {
            ::setenv("TMPDIR", m_previous->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    TemporaryFolderSetting(const TemporaryFolderSetting&) = delete;
    TemporaryFolderSetting& operator=(const TemporaryFolderSetting&) = delete;

private:
    std::optional<std::string> m_previous;
};

// Runs `work` in a child process and returns its wait status. The child ends with 0 after
// `work`, with 1 when it threw.
template <typename Work>
int inChild(Work work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            work();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    return status;
}

class SaveTest : public testing::Test {
protected:
    SaveTest() { ::chmod(m_dir.path("").c_str(), 0755); }  // open to "nobody"

    std::string folder(const std::string& name, mode_t mode) const
    {
        const std::string path = m_dir.path(name);
        std::filesystem::create_directory(path);
        ::chmod(path.c_str(), mode);
        return path;
    }

    test::TempDir m_dir;
};

// A child process saves `bytes`, which reach the disk, and is killed before it commits.
void killSaveHalfWay(const std::string& path, const std::string& bytes)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            AtomicFileWriter writer(path);
            writer.write(bytes);
            const char written = 1;
            if (::write(ready[1], &written, 1) == 1) {
                ::pause();
            }
        } catch (...) {
        }
        ::_exit(1);
    }
    ::close(ready[1]);
    char written = 0;
    const bool halfWay = ::read(ready[0], &written, 1) == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(halfWay) << "the save failed before it was killed";
}

TEST_F(SaveTest, AKilledSaveLosesNothingAndTheNextSaveClearsUp)
{
    const std::string bytes(3 << 20, 'n');  // several blocks, so that some are written
    for (const bool secondLink : {false, true}) {
        SCOPED_TRACE(secondLink ? "a file with a second link" : "a file with one link");
        const std::string dir = folder(secondLink ? "linked" : "single", 0755);
        const std::string path =
            m_dir.write((secondLink ? "linked" : "single") + std::string("/table.str"), "old");
        if (secondLink) {
            std::filesystem::create_hard_link(path, dir + "/link.str");
        }
        const std::set<std::string> names = namesIn(dir);

        ASSERT_NO_FATAL_FAILURE(killSaveHalfWay(path, bytes));

        // Left behind: the new bytes beside the old file, or a copy of the old bytes beside the
        // file that was being written in place.
        std::set<std::string> left = namesIn(dir);
        for (const std::string& name : names) {
            left.erase(name);
        }
        ASSERT_EQ(left.size(), 1u);
        if (secondLink) {
            EXPECT_TRUE(readFile(dir + "/" + *left.begin()) == "old") << "no copy of the old bytes";
            EXPECT_EQ(readFile(path).substr(0, 3), "nnn");
        } else {
            EXPECT_EQ(readFile(path), "old");
        }

        save(path, "new");
        EXPECT_EQ(readFile(path), "new");
        EXPECT_EQ(namesIn(dir), names);
    }
}

// A save in place killed while it wrote the file left part of the new bytes there: opening the
// file to load it, or saving it again, first puts back the old bytes from their whole copy.
TEST_F(SaveTest, ASaveInPlaceKilledHalfWayIsUndoneBeforeTheFileIsReadOrSaved)
{
    for (const bool nextIsASave : {false, true}) {
        SCOPED_TRACE(nextIsASave ? "then saved" : "then read");
        const std::string dir = folder(nextIsASave ? "saved" : "read", 0755);
        const std::string old(100000, 'o');
        const std::string path =
            m_dir.write((nextIsASave ? "saved" : "read") + std::string("/table.str"), old);
        std::filesystem::create_hard_link(path, dir + "/link.str");
        const std::set<std::string> names = namesIn(dir);
        ASSERT_NO_FATAL_FAILURE(killSaveHalfWay(path, std::string(3 << 20, 'n')));
        ASSERT_NE(readFile(path), old);

        if (nextIsASave) {
            // The save copies the old bytes, not the half-written ones, and fails with them back.
            AtomicFileWriter writer(path);
            writer.write(std::string(10, 'x'));
        } else {
            undoKilledSave(path);
        }
        EXPECT_TRUE(readFile(path) == old);
        EXPECT_TRUE(readFile(dir + "/link.str") == old);
        EXPECT_EQ(namesIn(dir), names);
    }
}

// Only a copy marked whole (read-only once synced) is put back: one that a save killed while it
// copied is not, and a copy that a live save holds is left to it.
TEST_F(SaveTest, OnlyAWholeCopyOfAKilledSaveIsPutBack)
{
    struct Case {
        const char* name;
        mode_t mode;
        bool held;
        bool putBack;
    };
    for (const Case& c : {Case{"whole", 0400, false, true}, Case{"still being copied", 0600, false, false},
                          Case{"held by a live save", 0400, true, false}}) {
        SCOPED_TRACE(c.name);
        const std::string path = m_dir.write("table.str", "half new");
        const std::string copy = m_dir.write(".table.str~quillane-old-AbC123", "old bytes");
        ::chmod(copy.c_str(), c.mode);
        const int holder = ::open(copy.c_str(), O_RDONLY);
        if (c.held) {
            ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        }

        undoKilledSave(path);

        EXPECT_EQ(readFile(path), c.putBack ? "old bytes" : "half new");
        EXPECT_EQ(std::filesystem::exists(copy), !c.putBack);
        ::close(holder);
        std::filesystem::remove(copy);
    }
}

TEST_F(SaveTest, ARenameThatFailsKeepsTheOldFile)
{
    const std::string path = m_dir.write("table.str", "old");
    {
        AtomicFileWriter writer(path);
        writer.write("new");
        const test::ImmutableFlag locked(path);
        if (!locked.isSet()) {
            GTEST_SKIP() << "this file system does not take the immutable attribute";
        }
        EXPECT_FAILURE(writer.commit(), kAccessDenied);
    }
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(namesIn(m_dir.path("")), std::set<std::string>{"table.str"});
}

TEST_F(SaveTest, AFailedWriteInPlacePutsTheOldBytesBack)
{
    const std::string old(10000, 'o');
    const std::string path = m_dir.write("table.str", old);
    std::filesystem::create_hard_link(path, m_dir.path("link.str"));
    {
        const test::FileSizeLimit limit(64 * 1024);
        EXPECT_FAILURE(save(path, std::string(3 << 20, 'n')), "I/O エラー (27)");
    }
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(namesIn(m_dir.path("")), (std::set<std::string>{"table.str", "link.str"}));
}

TEST_F(SaveTest, TheNewFileKeepsOwnerGroupModeAclAndAttributes)
{
    const std::string path = m_dir.write("table.str", "old");
    if (::chown(path.c_str(), kNobody, kNobody) != 0) {
        GTEST_SKIP() << "cannot give a file to another user here (needs root)";
    }
    const std::string acl = aclBytes(
        {{kUserObj, 6, kNoId}, {kUser, 6, 0}, {kGroupObj, 4, kNoId}, {kMask, 6, kNoId}, {kOther, 0, kNoId}});
    if (!setAttribute(path, "user.origin", "test") || !setAttribute(path, "system.posix_acl_access", acl)) {
        GTEST_SKIP() << "this file system takes no extended attributes or no ACLs";
    }
    const struct stat before = statusOf(path);

    save(path, "new");

    const struct stat after = statusOf(path);
    EXPECT_EQ(readFile(path), "new");
    EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not written in place
    EXPECT_EQ(after.st_uid, kNobody);
    EXPECT_EQ(after.st_gid, kNobody);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(attribute(path, "user.origin"), "test");
    EXPECT_EQ(attribute(path, "system.posix_acl_access"), acl);
}

// A file that a new one could not stand in for is written in place: its links, owner and
// mode stay, and no copy of its old bytes is left, beside it or in the temporary folder.
TEST_F(SaveTest, FilesThatCannotBeReplacedAreWrittenInPlace)
{
    struct Case {
        const char* what;
        mode_t folderMode;
        bool secondLink;
        bool asNobody;
    };
    const Case cases[] = {
        {"a file with a second link", 0755, true, false},
        {"a writable file in a folder the user cannot write", 0555, false, true},
        {"another user's writable file, whose owner the user cannot give", 0777, false, true},
    };
    const std::string temporary = folder("tmp", 0777);
    const TemporaryFolderSetting temporaryFolder(temporary);
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = folder("case" + std::to_string(++number), 0777);
        const std::string path = m_dir.write("case" + std::to_string(number) + "/table.str", "old bytes");
        ::chmod(path.c_str(), 0666);
        if (c.secondLink) {
            std::filesystem::create_hard_link(path, dir + "/link.str");
        }
        ::chmod(dir.c_str(), c.folderMode);
        const std::set<std::string> names = namesIn(dir);
        const struct stat before = statusOf(path);
        {
            std::optional<test::UnprivilegedFileAccess> nobody;
            if (c.asNobody && !nobody.emplace().isActive()) {
                GTEST_SKIP() << "cannot change the file-system user ID here";
            }
            save(path, "new");
        }
        const struct stat after = statusOf(path);
        EXPECT_EQ(readFile(path), "new");
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(namesIn(dir), names);
        EXPECT_TRUE(namesIn(temporary).empty());
        if (c.secondLink) {
            EXPECT_EQ(readFile(dir + "/link.str"), "new");
        }
    }
}

// The shell refuses `echo x > link` for a link that another user made in a sticky folder
// open to all (fs.protected_symlinks); so does a save.
TEST_F(SaveTest, ALinkThatTheKernelWillNotFollowIsNotFollowed)
{
    if (readFile("/proc/sys/fs/protected_symlinks") != "1\n") {
        GTEST_SKIP() << "fs.protected_symlinks is off on this system";
    }
    const std::string target = m_dir.write("mine.str", "old");
    const std::string link = folder("shared", 01777) + "/link.str";
    std::filesystem::create_symlink(target, link);
    if (::lchown(link.c_str(), kNobody, kNobody) != 0) {
        GTEST_SKIP() << "cannot give a link to another user here (needs root)";
    }
    EXPECT_FAILURE(save(link, "new"), kAccessDenied);
    EXPECT_EQ(readFile(target), "old");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

// A name of the longest length a folder allows is saved new, replaced, and written in place
// with a copy beside it: the temporary names made from it still fit.
TEST_F(SaveTest, TheLongestFileNamesCanBeSaved)
{
    std::string japanese;
    for (int i = 0; i < 85; ++i) {
        japanese += "あ";  // 255 bytes
    }
    for (const std::string& name : {std::string(255, 'a'), japanese}) {
        const std::string path = m_dir.path(name);
        save(path, "first");
        save(path, "second");
        std::filesystem::create_hard_link(path, m_dir.path("link"));
        save(path, "third");
        EXPECT_EQ(readFile(m_dir.path("link")), "third");
        EXPECT_EQ(namesIn(m_dir.path("")), (std::set<std::string>{name, "link"}));
        std::filesystem::remove(path);
        std::filesystem::remove(m_dir.path("link"));
    }
}

// Makes every later call of umask() end the calling process: another thread may create a
// file at any moment, so even a moment's change of the process-wide umask is a fault.
void forbidUmask()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_umask, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
        ::_exit(2);
    }
}

// A new file is made as any program makes one: the umask, or a default ACL of its folder,
// decides its mode, and the umask is never touched.
TEST_F(SaveTest, ANewFileTakesItsModeFromTheUmaskOrTheFolder)
{
    const std::string shared = folder("shared", 0755);
    const std::string defaults = aclBytes({{kUserObj, 6, kNoId}, {kGroupObj, 6, kNoId}, {kOther, 4, kNoId}});
    const bool withDefaultAcl = setAttribute(shared, "system.posix_acl_default", defaults);
    const int status = inChild([&] {
        ::umask(027);
        forbidUmask();
        save(m_dir.path("plain.str"), "x");
        if (withDefaultAcl) {
            save(shared + "/shared.str", "x");
        }
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "the umask was changed" : "the save failed, or seccomp is not available");
    EXPECT_EQ(statusOf(m_dir.path("plain.str")).st_mode & 0777, 0640u);
    if (!withDefaultAcl) {
        GTEST_SKIP() << "this file system takes no default ACLs";
    }
    EXPECT_EQ(statusOf(shared + "/shared.str").st_mode & 0777, 0664u);
}

TEST_F(SaveTest, ABlockDeviceIsRefused)
{
    const std::string disk = m_dir.path("disk");
    if (::mknod(disk.c_str(), S_IFBLK | 0600, makedev(7, 0)) != 0) {
        GTEST_SKIP() << "cannot make a device node here (needs CAP_MKNOD)";
    }
    EXPECT_FAILURE(save(disk, "x"), "I/O エラー (19)");
}

TEST(AtomicFileWriter, ReplacesTheFileKeepingItsMode)
{
    test::TempDir dir;
    const std::string path = dir.write("a.txt", "old");
    ::chmod(path.c_str(), 0640);
    save(path, "new");
    EXPECT_EQ(readFile(path), "new");
    struct stat status {};
    ::stat(path.c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST(AtomicFileWriter, AnUnfinishedWriteLeavesTheOldFile)
{
    test::TempDir dir;
    const std::string path = dir.write("a.txt", "old");
    {
        AtomicFileWriter writer(path);
        writer.write(std::string(3 << 20, 'x'));
    }  // never committed
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path("")), {}), 1);  // no temporary left
}

TEST(AtomicFileWriter, FailuresCarryTheirMessage)
{
    test::TempDir dir;
    EXPECT_FAILURE(save(dir.path("missing/a.txt"), "x"), "ファイルが見つかりません");
    EXPECT_FAILURE(save(dir.path(""), "x"), "I/O エラー (21)");  // a folder
    EXPECT_FAILURE(save("/dev/full", std::string(100, 'x')), "I/O エラー (28)");
}

TEST(AtomicFileWriter, WritesThroughALinkToItsTarget)
{
    test::TempDir dir;
    const std::string target = dir.write("target.txt", "old");
    std::filesystem::create_symlink(target, dir.path("link.txt"));
    save(dir.path("link.txt"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path("link.txt")));
    EXPECT_EQ(readFile(target), "new");
}

}  // namespace
}  // namespace quillane
