// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/code_page.h"
#include "support/expect_failure.h"
#include "support/operation_ended.h"
#include "support/recording_feedback.h"
#include "support/row_lines.h"
#include "support/str_text.h"
#include "support/temp_dir.h"
#include "table/row_table.h"
#include "table/table_file.h"

namespace quillane {
namespace {

using test::readFile;
using test::RecordingFeedback;
using test::TempDir;

const std::string kThreeEntries = test::strText({{"IDS_A", "a"}, {"IDS_B", "\x95\x5c"}, {"IDS_A", "again"}});

TEST(TableFile, LoadsRowsNumberedInFileOrder)
{
    TempDir dir;
    const CodePage cp;
    RowTable table(cp);
    table.append("old", "row");
    table.at(0).previous = "x";
    RecordingFeedback feedback;
    loadTable(dir.write("t.str", kThreeEntries), table, cp, feedback);

    ASSERT_EQ(table.count(), 3u);
    EXPECT_EQ(table.at(0).number, 1);
    EXPECT_EQ(table.at(2).number, 3);
    EXPECT_EQ(table.at(1).id, "IDS_B");
    EXPECT_EQ(table.at(1).text, "\x95\x5c");
    EXPECT_EQ(table.at(2).id, "IDS_A");  // a repeated ID is a row of its own
    for (const Row& row : table.rows()) {
        EXPECT_EQ(row.status, RowStatus::None);
        EXPECT_EQ(row.previous, "");
        EXPECT_FALSE(row.selected);
    }
    EXPECT_EQ(feedback.status, "読込件数：3");
    EXPECT_EQ(feedback.beeps, 1);
    EXPECT_EQ(feedback.maximum, 3);
    EXPECT_EQ(feedback.position, 3);
    EXPECT_GE(feedback.yields, 3);  // at least once per row
    EXPECT_TRUE(test::operationEnded(feedback, table, 1));
}

// A row takes the ID and text of the block's entry line, so an "=" in the block's ID moves
// the rest into the text, and the table saves back what a drop of the same file would match.
TEST(TableFile, IdWithEqualsSplitsAtItsFirstEqualsAndSavesSplit)
{
    TempDir dir;
    const CodePage cp;
    RowTable table(cp);
    RecordingFeedback feedback;
    loadTable(dir.write("t.str",
                        "StringInfo\r\n\tID     \"IDS_A=B\"\r\n\tValue  \"C\"\r\n"
                        "StringInfo\r\n\tID     \"=x=\"\r\n\tValue  \"\"\r\n"),
              table, cp, feedback);
    EXPECT_EQ(test::rowLines(table), (std::vector<std::string>{"   1||IDS_A|B=C|", "   2|||x==|"}));

    saveTable(dir.path("out.str"), table, feedback);
    EXPECT_EQ(readFile(dir.path("out.str")), test::strText({{"IDS_A", "B=C"}, {"", "x=="}}));
}

TEST(TableFile, FileWithoutEntriesGivesAnEmptyTable)
{
    TempDir dir;
    const CodePage cp;
    for (const std::string& path : {dir.path("none.str"), dir.write("t.csv", "IDS_A,old,new\r\n")}) {
        RowTable table(cp);
        table.append("old", "row");
        RecordingFeedback feedback;
        loadTable(path, table, cp, feedback);
        EXPECT_TRUE(table.empty());
        EXPECT_EQ(feedback.status, "読込件数：0");
        EXPECT_EQ(feedback.beeps, 1);
    }
}

TEST(TableFile, FailedLoadKeepsTheRowsAndReportsNothing)
{
    TempDir dir;
    const CodePage cp;
    RowTable table(cp);
    table.append("kept", "row");
    RecordingFeedback feedback;
    feedback.status = "before";
    // A file that exists but cannot be read: here a folder named like a file cannot, so use a
    // path whose reading fails with a device error.
    EXPECT_FAILURE(loadTable("/proc/self/mem", table, cp, feedback), "I/O エラー (5)");
    ASSERT_EQ(table.count(), 1u);
    EXPECT_EQ(table.at(0).id, "kept");
    EXPECT_EQ(feedback.status, "before");
    EXPECT_TRUE(test::operationEnded(feedback, table, 0));
}

// A large file makes room for the rows its size promises once the first rows are read; a pipe
// tells no size and grows its rows as they come. Both give the same rows, also when the first
// rows promise too many or too few.
TEST(TableFile, RoomFromTheFileSizeChangesNoRow)
{
    for (const bool longRowsFirst : {true, false}) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (int i = 0; i < 10'000; ++i) {
            const bool longRow = (i < 5'000) == longRowsFirst;
            entries.emplace_back("IDS_" + std::to_string(i), std::string(longRow ? 300 : 1, 'x'));
        }
        const std::string bytes = test::strText(entries);
        TempDir dir;
        const CodePage cp;
        RecordingFeedback feedback;
        RowTable fromFile(cp);
        loadTable(dir.write("t.str", bytes), fromFile, cp, feedback);

        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        std::thread writer([&] {
            for (std::size_t written = 0; written < bytes.size();) {
                const ssize_t n = ::write(ends[1], bytes.data() + written, bytes.size() - written);
                ASSERT_GT(n, 0);
                written += static_cast<std::size_t>(n);
            }
            ::close(ends[1]);
        });
        RowTable fromPipe(cp);
        loadTable("/dev/fd/" + std::to_string(ends[0]), fromPipe, cp, feedback);
        writer.join();
        ::close(ends[0]);

        EXPECT_EQ(fromFile.count(), entries.size());
        EXPECT_EQ(test::rowLines(fromFile), test::rowLines(fromPipe)) << "long rows first: " << longRowsFirst;
    }
}

TEST(TableFile, SavesRowsInDisplayOrder)
{
    TempDir dir;
    const CodePage cp;
    RowTable table(cp);
    table.append("IDS_B", "b");
    table.append("IDS_A", "say \"a\"");
    table.at(0).previous = "not written";
    table.clickColumn(Column::Id);
    RecordingFeedback feedback;
    saveTable(dir.path("out.str"), table, feedback);
    EXPECT_EQ(readFile(dir.path("out.str")), test::strText({{"IDS_A", "say \"\"a\"\""}, {"IDS_B", "b"}}));
    EXPECT_EQ(feedback.status, "書込件数：2");
    EXPECT_EQ(feedback.beeps, 1);
}

}  // namespace
}  // namespace quillane
