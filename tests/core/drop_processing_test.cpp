// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "files/entry_list.h"
#include "merge/apply_merge_list.h"
#include "merge/drop_processing.h"
#include "platform/code_page.h"
#include "platform/text_comparison.h"
#include "support/entry_lines.h"
#include "support/expect_failure.h"
#include "support/recording_feedback.h"
#include "support/row_lines.h"
#include "support/str_text.h"
#include "support/temp_dir.h"
#include "table/row_table.h"

namespace quillane {
namespace {

using test::linesOf;
using test::strText;
using Lines = std::vector<std::string>;

// Checks how a drop of several files becomes one merge list and how that list changes the table.
// The fold tests stop at readDroppedFiles, which reads the files in order and combines their
// entries, while the others call processDrop, which also applies the result to a RowTable and
// reports through the feedback object. Files are real ones in a temporary folder, and their order
// in the path list matters, since a later file's text wins. Expected rows are written as number,
// status, ID, current text and previous text.
class DropProcessingTest : public ::testing::Test {
protected:
    // Reads one drop of STR files, each holding the entry lines given for it.
    Lines fold(const std::vector<Lines>& files)
    {
        std::vector<std::string> paths;
        for (const Lines& file : files) {
            std::vector<std::pair<std::string, std::string>> entries;
            for (const std::string& line : file) {
                // Cuts at the first "=", so a text may hold more of them. A line must have one:
                // without it npos + 1 wraps to 0 and the whole line would become both ID and text.
                const std::size_t equals = line.find('=');
                entries.emplace_back(line.substr(0, equals), line.substr(equals + 1));
            }
            // The number is taken before the path is added, so the files are drop0.str, drop1.str
            // and so on, in the order given.
            paths.push_back(dir.write("drop" + std::to_string(paths.size()) + ".str", strText(entries)));
        }
        test::RecordingFeedback feedback;
        return linesOf(readDroppedFiles(paths, cmp, feedback));
    }

    // The comparison is constructed from the code page, so the code page has to be declared first.
    CodePage cp{932};
    TextComparison cmp{cp, "ja"};
    test::TempDir dir;
};

TEST_F(DropProcessingTest, FoldsFilesLaterTextWinningEarlierIdKept)
{
    struct Case {
        const char* what;
        std::vector<Lines> files;
        Lines combined;
    };
    // In the second case the first file sorts to X=old, Y=y. The second file then gives X the text
    // "new" and empties Y, while W and Z, which have no earlier entry, are appended in sorted
    // order. IDS_X keeps its spelling although the later file writes ids_x.
    const Case cases[] = {
        {"one file comes out sorted by whole lines, ignoring case",
         {{"ids_b=1", "IDS_A=z", "IDS_A=a"}},
         {"IDS_A=a", "IDS_A=z", "ids_b=1"}},
        {"a later text wins, an empty one too; new IDs follow in sorted order",
         {{"IDS_Y=y", "IDS_X=old"}, {"ids_x=new", "IDS_Z=z", "IDS_W=w", "IDS_Y="}},
         {"IDS_X=new", "IDS_Y=", "IDS_W=w", "IDS_Z=z"}},
        {"earlier entries are sorted again before each file",
         {{"IDS_B=b"}, {"IDS_A=a"}, {"IDS_C=c"}},
         {"IDS_A=a", "IDS_B=b", "IDS_C=c"}},
        {"an ID given twice by one file: the first in sorted order takes the later text",
         {{"IDS_D=2", "IDS_D=1"}, {"ids_d=3"}},
         {"IDS_D=3", "IDS_D=2"}},
        {"the same file twice", {{"IDS_B=b", "find=put"}, {"IDS_B=b", "find=put"}}, {"find=put", "IDS_B=b"}},
        {"pairs fold like string entries; full-width letters keep their width",
         {{"abc=1", "IDS_\x82\x60=x"}, {"ABC=2", "IDS_\x82\x81=y", "IDS_A=z"}},
         {"abc=2", "IDS_\x82\x60=y", "IDS_A=z"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fold(c.files), c.combined) << c.what;
    }
}

TEST_F(DropProcessingTest, ReadsEachFileAsStrOrElseAsDelimitedText)
{
    const std::string str = dir.write("a.str", strText({{"IDS_B", "b"}, {"IDS_A", "\x95\x5c"}}));
    const std::string csv = dir.write("b.csv", "IDS_B,old,b2\r\n,find,put\r\n");
    const std::string empty = dir.write("empty.str", strText({}));
    const std::string nothing = dir.write("nothing.csv", "// nothing here\r\n");
    test::RecordingFeedback feedback;
    // The file holding just a comment adds nothing. IDS_B keeps its place from the STR file and
    // takes b2 from the CSV, and the pair, being new, comes last.
    EXPECT_EQ(linesOf(readDroppedFiles({str, nothing, csv}, cmp, feedback)),
              (Lines{"IDS_A=\x95\x5c", "IDS_B=b2", "find=put"}));
    EXPECT_GE(feedback.yields, 2);  // a window stays drawn while a drop is read
    // An STR file without a block is delimited text: each line an ID with an empty text.
    EXPECT_EQ(linesOf(readDroppedFiles({empty}, cmp, feedback)), (Lines{"NumStrings 0=", "TXT="}));
}

// Entries of XLIFF and PO files go on as STR entries do: folded with the other files of the
// drop, the later file winning, and an ID without "IDS" is a replacement pair.
TEST_F(DropProcessingTest, ReadsXliffAndPoFilesAsTheirFirstBytesSay)
{
    RowTable table(cp);
    // One row for each outcome: IDS_A is replaced whole, IDS_B already has the dropped text, and
    // MSG is reached just by the replacement pair. IDS_C has no row, so it has to be added.
    test::appendRows(table, {{"IDS_A", "a"}, {"IDS_B", "b"}, {"MSG", "find me"}});
    const std::string str = dir.write("a.str", strText({{"IDS_A", "str"}, {"IDS_B", "b"}}));
    const std::string xliff = dir.write("b.xlf",
                                        "<?xml version=\"1.0\"?><xliff version=\"2.0\"><file id=\"f\">"
                                        "<unit id=\"u1\" name=\"IDS_A\"><segment><target>\xE6\x96\xB0"
                                        "</target></segment></unit></file></xliff>");
    const std::string po = dir.write("c.po",
                                     "# translated\nmsgctxt \"find\"\nmsgid \"x\"\nmsgstr \"found\"\n\n"
                                     "msgctxt \"IDS_C\"\nmsgid \"x\"\nmsgstr \"c\"\n");
    test::RecordingFeedback feedback;
    processDrop({str, xliff, po}, table, cmp, feedback);
    // IDS_A shows the XLIFF text, not "str" from the earlier file, and its UTF-8 bytes E6 96 B0
    // have become 90 56 in the table's code page.
    EXPECT_EQ(test::rowLines(table), (Lines{"   1|全置|IDS_A|\x90\x56|a", "   2|同一|IDS_B|b|",
                                            "   3|部置|MSG|found me|find me", "   4|追加|IDS_C|c|"}));
    EXPECT_FAILURE(
        processDrop({str, dir.write("d.xlf", "<?xml version=\"1.0\"?><html/>")}, table, cmp, feedback),
        "XLIFF ファイルではありません (最初の要素が <html> です)");
}

TEST_F(DropProcessingTest, FileThatCannotBeReadEndsTheDropWithTheTableUntouched)
{
    RowTable table(cp);
    test::appendRows(table, {{"IDS_A", "a"}});
    // A status left from an earlier merge makes an early change visible: applying even an empty
    // drop clears it, as the next test shows.
    table.at(0).status = RowStatus::Replaced;
    test::RecordingFeedback feedback;
    const std::string good = dir.write("good.csv", "IDS_A,,new\r\n");
    const std::string missing = dir.path("missing.csv");

    // The readable file comes first, so the failure strikes when entries have already been read;
    // they must not reach the table.
    EXPECT_FAILURE(processDrop({good, missing}, table, cmp, feedback),
                   "ファイル \"" + missing + "\" は開けません。指定されたファイルが見つかりません");
    EXPECT_FAILURE(processDrop({dir.path("")}, table, cmp, feedback),
                   "ファイル \"" + dir.path("") + "\" は開けません。指定されたパスはフォルダーです");
    EXPECT_EQ(test::rowLines(table), (Lines{"   1|全置|IDS_A|a|"}));
    // A failed drop neither beeps nor sets a status; the caller learns of it from the exception
    // alone.
    EXPECT_EQ(feedback.beeps, 0);
    EXPECT_EQ(feedback.statusCalls, 0);
}

TEST_F(DropProcessingTest, AppliesTheCombinedDropOnceEvenWhenEmpty)
{
    RowTable table(cp);
    test::appendRows(table, {{"IDS_A", "a"}, {"MSG", "find me"}});
    // Set so that the empty drop has something to clear: both rows must end up without a status,
    // and the counts are still reported, all zero.
    table.at(0).status = RowStatus::Added;
    test::RecordingFeedback feedback;

    processDrop({dir.write("nothing.csv", "")}, table, cmp, feedback);
    EXPECT_EQ(test::rowLines(table), (Lines{"   1||IDS_A|a|", "   2||MSG|find me|"}));
    EXPECT_EQ(feedback.status, "読込：0 同一：0 全置換：0 部分置換：0 追加：0");

    const MergeCounts counts = processDrop({dir.write("a.str", strText({{"IDS_A", "a1"}, {"IDS_B", "b"}})),
                                            dir.write("b.csv", "ids_a,,a2\r\n,find,found\r\n")},
                                           table, cmp, feedback);
    // The previous text of IDS_A is "a", not "a1": the two files were folded before the table
    // changed, so the row was replaced once, straight to a2.
    EXPECT_EQ(test::rowLines(table),
              (Lines{"   1|全置|IDS_A|a2|a", "   2|部置|MSG|found me|find me", "   3|追加|IDS_B|b|"}));
    // Counts entries after folding: IDS_A, IDS_B and the pair make 3, though the files hold 4.
    EXPECT_EQ(counts.read, 3);
    // The feedback object is shared by both calls, so this is the total for the two drops.
    EXPECT_EQ(feedback.beeps, 2);
}

}  // namespace
}  // namespace quillane
