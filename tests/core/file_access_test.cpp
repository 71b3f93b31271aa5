#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_access.h"
#include "platform/file_writer.h"
#include "support/expect_failure.h"
#include "support/temp_dir.h"

namespace quillane {
namespace {

using test::readFile;
using test::TempDir;

void writeAll(const std::string& path, const std::string& bytes)
{
    AtomicFileWriter writer(path);
    writer.write(bytes);
    writer.commit();
}

TEST(AtomicFileWriter, ReplacesTheFileKeepingItsMode)
{
    TempDir dir;
    const std::string path = dir.write("a.txt", "old");
    ::chmod(path.c_str(), 0640);
    writeAll(path, "new");
    EXPECT_EQ(readFile(path), "new");
    struct stat status {};
    ::stat(path.c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST(AtomicFileWriter, AnUnfinishedWriteLeavesTheOldFile)
{
    TempDir dir;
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
    TempDir dir;
    EXPECT_FAILURE(writeAll(dir.path("missing/a.txt"), "x"), "ファイルが見つかりません");
    EXPECT_FAILURE(writeAll(dir.path(""), "x"), "I/O エラー (21)");  // a folder
    EXPECT_FAILURE(writeAll("/dev/full", std::string(100, 'x')), "I/O エラー (28)");
}

TEST(AtomicFileWriter, WritesThroughALinkToItsTarget)
{
    TempDir dir;
    const std::string target = dir.write("target.txt", "old");
    std::filesystem::create_symlink(target, dir.path("link.txt"));
    writeAll(dir.path("link.txt"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path("link.txt")));
    EXPECT_EQ(readFile(target), "new");
}

TEST(ReadWholeFile, ReadsOrReportsTheError)
{
    TempDir dir;
    EXPECT_EQ(readWholeFile(dir.write("a", "abc")), "abc");
    EXPECT_FAILURE(readWholeFile(dir.path("none")),
                   "ファイル \"" + dir.path("none") + "\" は開けません。指定されたファイルが見つかりません");
    EXPECT_FAILURE(readWholeFile(dir.path("")),
                   "ファイル \"" + dir.path("") + "\" は開けません。指定されたパスはフォルダーです");
}

// Room is taken ahead only for what a file really stores: a sparse file may claim any size
// without holding a byte, and a pipe or a folder has no size worth the name.
TEST(StoredFileSize, OnlyAFileWhoseBytesAreStoredHasOne)
{
    TempDir dir;
    EXPECT_EQ(storedFileSize(dir.write("a", std::string(100'000, 'a'))), 100'000u);
    EXPECT_EQ(storedFileSize(dir.write("empty", "")), 0u);
    EXPECT_EQ(storedFileSize(dir.path("none")), 0u);
    EXPECT_EQ(storedFileSize(dir.path("")), 0u);
    ASSERT_EQ(::mkfifo(dir.path("pipe").c_str(), 0600), 0);
    EXPECT_EQ(storedFileSize(dir.path("pipe")), 0u);

    const std::string sparse = dir.write("sparse", "x");
    ASSERT_EQ(::truncate(sparse.c_str(), off_t{1} << 40), 0);  // a terabyte of hole
    EXPECT_EQ(storedFileSize(sparse), 0u);
}

}  // namespace
}  // namespace quillane
