// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <thread>

#include "files/entry_list.h"
#include "merge/apply_merge_list.h"
#include "merge/partial_results.h"
#include "platform/code_page.h"
#include "platform/text_comparison.h"
#include "support/entry_lines.h"
#include "support/operation_ended.h"
#include "support/recording_feedback.h"
#include "support/row_lines.h"
#include "table/row_table.h"

namespace quillane {
namespace {

using Lines = std::vector<std::string>;

// Remembers every status text, in order.
class StatusLog : public test::RecordingFeedback {
public:
    void setStatus(std::string_view label, std::string_view item) override
    {
        RecordingFeedback::setStatus(label, item);
        texts.push_back(status);
    }
    Lines texts;
};

class ApplyMergeListTest : public ::testing::Test {
protected:
    MergeCounts apply(const Lines& entries)
    {
        EntryList combined = test::listOf(entries);
        return applyMergeList(combined, table, cmp, feedback);
    }

    CodePage cp{932};
    TextComparison cmp{cp, "ja"};
    RowTable table{cp};
    StatusLog feedback;
};

TEST_F(ApplyMergeListTest, EmptyListSortsByNumberAndClearsEveryStatus)
{
    test::appendRows(table, {{"IDS_B", "b"}, {"IDS_A", "a"}, {"IDS_C", "c"}});
    table.at(0).status = RowStatus::Replaced;
    table.at(0).previous = "before";
    table.clickColumn(Column::Id);  // by ID: IDS_A first

    const MergeCounts counts = apply({});

    EXPECT_EQ(test::rowLines(table), (Lines{"   1||IDS_B|b|before", "   2||IDS_A|a|", "   3||IDS_C|c|"}));
    EXPECT_EQ(counts.read + counts.identical + counts.replacedWhole + counts.replacedInPart + counts.added,
              0);
    EXPECT_EQ(feedback.status, "読込：0 同一：0 全置換：0 部分置換：0 追加：0");
    EXPECT_TRUE(test::operationEnded(feedback, table, 1));
    // The merge's sort leaves the header clicks alone: a second click on ID sorts descending.
    table.clickColumn(Column::Id);
    EXPECT_EQ(test::rowLines(table), (Lines{"   3||IDS_C|c|", "   1||IDS_B|b|before", "   2||IDS_A|a|"}));
}

TEST_F(ApplyMergeListTest, StringEntriesReplaceMatchOrAddRows)
{
    test::appendRows(table, {{"IDS_SAME", "same"},
                             {"ids_case", "Text"},
                             {"MSG_1", "keep"},
                             {"IDS_EMPTY", "gone"},
                             {"IDS_\x82\x60", "full-width A"}});
    const MergeCounts counts = apply({"IDS_SAME=same",
                                      "IDS_CASE=text",  // differs in case only: replaced
                                      "IDS_EMPTY=",
                                      "IDS_\x82\x81=full-width a",  // case of a full-width letter ignored
                                      "IDS_A=half-width",           // but not the width: a new row
                                      "IDS=exactly IDS"});
    EXPECT_EQ(test::rowLines(table),
              (Lines{"   1|同一|IDS_SAME|same|", "   2|全置|ids_case|text|Text", "   3||MSG_1|keep|",
                     "   4|全置|IDS_EMPTY||gone", "   5|全置|IDS_\x82\x60|full-width a|full-width A",
                     "   6|追加|IDS_A|half-width|", "   7|追加|IDS|exactly IDS|"}));
    EXPECT_EQ(feedback.status, "読込：6 同一：1 全置換：3 部分置換：0 追加：2");
    EXPECT_EQ(counts.replacedWhole, 3);
}

TEST_F(ApplyMergeListTest, FirstEntryGoesToFirstRowOfAnId)
{
    test::appendRows(table, {{"IDS_A", "a1"}, {"MSG", "abc"}, {"IDS_A", "abc"}, {"IDS_B", "b"}});
    table.sortByKey({Column::RowNumber, SortDirection::Descending});  // the merge goes by row number again
    apply({"IDS_A=first", "IDS_B=b1", "IDS_B=b2", "ab=X"});
    EXPECT_EQ(test::rowLines(table), (Lines{"   1|全置|IDS_A|first|a1", "   2|部置|MSG|Xc|abc",
                                            "   3||IDS_A|abc|",  // named, so no pair touches it
                                            "   4|全置|IDS_B|b1|b", "   5|追加|IDS_B|b2|"}));
}

TEST_F(ApplyMergeListTest, PairsApplyLongestFirstToRowsNoStringEntryNames)
{
    test::appendRows(table, {{"MSG_1", "abcab"},
                             {"IDS_NAMED", "abc"},
                             {"IDS_SAME", "abc"},
                             {"MSG_2", "pq"},
                             {"MSG_3", "no match"},
                             {"MSG_4", "ABC"}});
    apply({"ab=Y", "abc=X", "pq=r", "r=pq", "ids_named=lower-case ids: a pair", "Ids=Y", "IDS_SAME=abc",
           "IDS_new=abc"});
    EXPECT_EQ(test::rowLines(table),
              (Lines{"   1|部置|MSG_1|XY|abcab",
                     "   2|部置|IDS_NAMED|X|abc",  // "ids_named" is a pair
                     "   3|同一|IDS_SAME|abc|",
                     "   4||MSG_2|pq|",  // changed and changed back
                     "   5||MSG_3|no match|", "   6|部置|MSG_4|X|ABC", "   7|追加|IDS_new|abc|"}));
    EXPECT_EQ(feedback.status, "読込：8 同一：1 全置換：0 部分置換：3 追加：1");
}

// A large table is scanned for pairs on two threads, which start while the whole texts are
// replaced and rows added. The rows still change, and report, in row order; named rows, those
// whose text was replaced whole included, and added rows stay out of it.
TEST_F(ApplyMergeListTest, LargeTableGetsThePairsOnEveryRowInOrder)
{
    const int rows = 9001;  // below 10000, where the first step's text order of numbers would differ
    const int added = 700;
    Lines entries{"ab=Z"};
    Lines expected;
    Lines expectedStatus;
    table.reserve(rows);  // no room left: adding rows must not move those being scanned
    for (int i = 0; i < rows; ++i) {
        const bool named = i % 7 == 0;
        const bool replaced = named && i % 2 == 1;
        const std::string id = (named ? "IDS_" : "MSG_") + std::to_string(i);
        const std::string text = i % 3 == 0 ? "xabx" : "none";
        table.append(id, text);
        if (named) {
            entries.push_back(id + "=" + (replaced ? "abab" : text));
        }
        const bool partial = !named && i % 3 == 0;
        expected.push_back(formatRowNumber(i + 1) +
                           (replaced  ? "|全置|"
                            : named   ? "|同一|"
                            : partial ? "|部置|"
                                      : "||") +
                           id + "|" +
                           (replaced  ? "abab"
                            : partial ? "xZx"
                                      : text) +
                           "|" + (partial || replaced ? text : ""));
        expectedStatus.push_back("部分置換処理：" + id);
    }
    for (int i = 0; i < added; ++i) {
        const std::string id = "IDS_NEW_" + std::to_string(i);
        entries.push_back(id + "=ab");
        expected.push_back(formatRowNumber(rows + i + 1) + "|追加|" + id + "|ab|");
        expectedStatus.push_back("部分置換処理：" + id);
    }

    const MergeCounts counts = apply(entries);

    EXPECT_EQ(test::rowLines(table), expected);
    EXPECT_EQ(counts.identical + counts.replacedWhole, (rows + 6) / 7);
    EXPECT_EQ(counts.added, added);
    EXPECT_EQ(counts.replacedInPart,
              std::count_if(expected.begin(), expected.end(), [](const std::string& line) {
                  return line.find("|部置|") != std::string::npos;
              }));
    ASSERT_GE(feedback.texts.size(), rows + added + 1u);
    EXPECT_EQ(Lines(feedback.texts.end() - rows - added - 1, feedback.texts.end() - 1), expectedStatus);
}

TEST_F(ApplyMergeListTest, AddedRowsAreNumberedAfterTheTable)
{
    for (int i = 0; i < 9999; ++i) {
        table.append("MSG_" + std::to_string(i), "");
    }
    apply({"IDS_X=x", "IDS_Y=y"});
    EXPECT_EQ(formatRowNumber(table.at(9999).number), "10000");
    EXPECT_EQ(table.at(10000).id, "IDS_Y");
    EXPECT_EQ(formatRowNumber(table.at(10000).number), "10001");

    RowTable small(cp);
    test::appendRows(small, {{"MSG_1", ""}, {"MSG_2", ""}});
    EntryList combined = test::listOf({"IDS_Z=z"});
    applyMergeList(combined, small, cmp, feedback);
    EXPECT_EQ(test::rowLines(small).back(), "   3|追加|IDS_Z|z|");
}

TEST_F(ApplyMergeListTest, ReportsEachStepAndProgress)
{
    test::appendRows(table, {{"IDS_A", "a"}});
    apply({"IDS_B=b", "a=A"});
    EXPECT_EQ(feedback.texts, (Lines{"分類処理：a", "分類処理：IDS_B", "全置換処理：IDS_A", "追加処理：IDS_B",
                                     "部分置換処理：IDS_A", "部分置換処理：IDS_B",
                                     "読込：2 同一：0 全置換：0 部分置換：1 追加：1"}));
    EXPECT_EQ(feedback.yields, 2 + 1 + 1 + 2);
    EXPECT_EQ(feedback.maximum, 1 + 2);  // the pairs and the rows; steps count the rows only
    EXPECT_EQ(feedback.position, 2);
}

// A table large enough for the scan's second thread: every tenth row is named by a string
// entry that replaces its text, the others have a text that the pair "ab=Z" changes.
class ThreadedMergeTest : public ApplyMergeListTest {
protected:
    static constexpr int kRows = 5000;
    static_assert(kRows >= PartialResults::kRowsWorthASecondThread);

    ThreadedMergeTest()
    {
        for (int i = 0; i < kRows; ++i) {
            table.append(idOf(i), isNamed(i) ? "old" : "xabx");
            if (isNamed(i)) {
                entries.push_back(idOf(i) + "=new");
            }
        }
    }

    static bool isNamed(int row) { return row % 10 == 0; }
    static std::string idOf(int row) { return (isNamed(row) ? "IDS_" : "MSG_") + std::to_string(row); }

    Lines entries{"ab=Z"};
};

// When no second thread can be started (here: a limit of no more processes for this user),
// the merge scans on its own thread and gives the same rows. Run in a child process, which
// drops root's rights so that the limit applies to it.
TEST_F(ThreadedMergeTest, MergesOnOneThreadWhenNoSecondCanStart)
{
    constexpr int kSame = 0, kDifferent = 1, kFailed = 2, kCannotLimitThreads = 77;
    RowTable twoThreads = table;
    EntryList combined = test::listOf(entries);
    applyMergeList(combined, twoThreads, cmp, feedback);
    const Lines expected = test::rowLines(twoThreads);
    ASSERT_EQ(expected.back(), "5000|部置|MSG_4999|xZx|xabx");

    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const rlimit noProcesses{0, 0};
        if ((::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ||
            ::setrlimit(RLIMIT_NPROC, &noProcesses) != 0) {
            ::_exit(kCannotLimitThreads);
        }
        try {
            std::thread([] {}).join();
            ::_exit(kCannotLimitThreads);  // the limit does not hold here
        } catch (const std::system_error&) {
        }
        try {
            EntryList again = test::listOf(entries);
            SilentFeedback silent;
            applyMergeList(again, table, cmp, silent);
            ::_exit(test::rowLines(table) == expected ? kSame : kDifferent);
        } catch (...) {
            ::_exit(kFailed);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotLimitThreads) {
        GTEST_SKIP() << "cannot keep threads from starting here";
    }
    EXPECT_EQ(WEXITSTATUS(status), kSame);
}

TEST(compareReplacementPairs, LongerFindFirstThenSmallerReplacement)
{
    struct Case {
        ReplacementPair first, second;
        int sign;
    };
    const Case cases[] = {
        {{"abc", "z"}, {"ab", "a"}, -1},
        {{"a", "a"}, {"\x95\x5c", "z"}, 1},  // length counts bytes
        {{"ab", "b"}, {"cd", "a"}, 1},
        {{"ab", "a"}, {"cd", "ab"}, -1},   // the beginning of a text goes first
        {{"ab", "\x95"}, {"cd", "z"}, 1},  // bytes compare unsigned
        {{"ab", "B"}, {"cd", "b"}, -1},    // case counts
        {{"ab", "x"}, {"cd", "x"}, 0},
    };
    for (const Case& c : cases) {
        const int result = compareReplacementPairs(c.first, c.second);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.first.first << " " << c.second.first;
        const int reversed = compareReplacementPairs(c.second, c.first);
        EXPECT_EQ((reversed > 0) - (reversed < 0), -c.sign);
    }
}

}  // namespace
}  // namespace quillane
