// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_access.h"
#include "support/expect_failure.h"
#include "support/temp_dir.h"

namespace quillane {
namespace {

using test::readFile;
using test::TempDir;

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
