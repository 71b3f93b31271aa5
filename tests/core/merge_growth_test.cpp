// SPDX-License-Identifier: GPL-3.0-or-later
// A merge whose pairs replace a byte with texts that hold it again, several pairs in turn: an
// input of the merge fuzz target (corpus/apply_merge_list/pairs_grow_texts), decoded as the
// target decodes it. Built by g++, the target once took its IDs and texts in the other order
// and merged another table, so the two compilers seemed to merge one input differently.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/entry_list.h"
#include "fuzz/replace_one_by_one.h"
#include "merge/apply_merge_list.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "platform/text_comparison.h"
#include "support/entry_lines.h"
#include "table/row_table.h"

namespace quillane {
namespace {

struct RowBefore {
    std::int32_t number;
    std::string id;
    std::string text;
    std::string previous;
    RowStatus status;
};

TEST(MergeGrowth, PairsThatPutBackWhatTheyFindMultiplyTextsInTurn)
{
    const std::string ff12(12, '\xff');
    const std::vector<RowBefore> rowsBefore = {
        {2, "|_b", "2", "", RowStatus::None},
        {4, "idsaids_idsIds\xff\xff\xff", "`", "\xff", RowStatus::None},
        {8, ff12, "\xff\xff\xff\xff\xff\xff\xff\x9d\xff\xff\xff",
         "IDSIDS\x15\xff\xff\xff\xff\xff\x9d\xff\xff\xff", RowStatus::Partial},
        {7, ff12, ff12, ff12, RowStatus::Partial},
        {6, ff12, "\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff", ff12, RowStatus::Partial},
        {3, "", "y", "|1", RowStatus::Replaced},
        {5, "IDSIDSA\xff\xff\xff\xff\xff\xff\xff\xff\xff", "\xff\xff\xff\xff\x65\xff\xff\xff\xff\xbf\xff\xff",
         ff12, RowStatus::Partial},
        {1, "ID_|", "S", "A", RowStatus::Replaced},
    };
    const CodePage cp(932);
    const TextComparison cmp(cp, "ja");
    RowTable table(cp);
    for (const RowBefore& before : rowsBefore) {
        Row& row = table.append(before.id, before.text, before.status);
        row.number = before.number;
        row.previous = before.previous;
        row.selected = true;
    }
    // Every pair but the empty find text is a string entry's ID that no row has; the pairs
    // of one byte put back up to six of the bytes they find, the double-byte characters'
    // trail bytes excepted.
    const std::string a = "IDSIDSA\xff\xff\xff\xff\xff\xff\x9d\xff\xff";
    const std::string a7f = "IDSIDSA\xff\xff\xff\xff\xff\xff\x9d\xff\x7f";
    const std::string x15 = "IDSIDS\x15\xff\xff\xff\xff\xff\xffIDSIDS\x15";
    EntryList combined = test::listOf({
        "=p",
        "\xff=" + a,
        "\xff=" + a7f,
        "\xff=p",
        "\xff=" + a,
        "\xff\xff\xff\xff\xff\xfb\xff\xff\xd6\xff\xff\xff=\xff\xff\xff\xff\xff\xff\xff\xff\xff\x9d_ids",
        "idsaids_idsIds\xff\xff\xff=p",
        "\xff=" + a,
        "\xff=" + x15,
        "\xff\xff\xff\xff\xff\x9d\xff\xff\xff=p",
        "\xff=" + a,
        "\xff=" + a7f,
    });
    // The order they apply in: longer find texts first, then the smaller replacement.
    const std::vector<ReplacementPair> pairs = {
        {"idsaids_idsIds\xff\xff\xff", "p"},
        {"\xff\xff\xff\xff\xff\xfb\xff\xff\xd6\xff\xff\xff", "\xff\xff\xff\xff\xff\xff\xff\xff\xff\x9d_ids"},
        {"\xff\xff\xff\xff\xff\x9d\xff\xff\xff", "p"},
        {"\xff", x15},
        {"\xff", a7f},
        {"\xff", a7f},
        {"\xff", a},
        {"\xff", a},
        {"\xff", a},
        {"\xff", a},
        {"\xff", "p"},
        {"", "p"},
    };

    SilentFeedback feedback;
    const MergeCounts counts = applyMergeList(combined, table, cmp, feedback);

    EXPECT_EQ(formatResultLine(counts), "読込：12 同一：0 全置換：0 部分置換：4 追加：0");
    ASSERT_EQ(table.count(), rowsBefore.size());
    const std::vector<std::size_t> grownLengths = {12'966'502, 14'263'151, 15'559'800, 2'593'301};
    for (std::size_t i = 0; i < table.count(); ++i) {
        const Row& row = table.at(i);
        SCOPED_TRACE(row.number);
        const auto before = std::find_if(rowsBefore.begin(), rowsBefore.end(),
                                         [&row](const RowBefore& was) { return was.number == row.number; });
        ASSERT_NE(before, rowsBefore.end());
        EXPECT_EQ(row.number, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(row.id, before->id);
        EXPECT_TRUE(row.selected);
        if (row.number <= 4) {  // no pair occurs in these texts
            EXPECT_EQ(row.status, RowStatus::None);
            EXPECT_EQ(row.text, before->text);
            EXPECT_EQ(row.previous, before->previous);
            continue;
        }
        EXPECT_EQ(row.status, RowStatus::Partial);
        EXPECT_EQ(row.previous, before->text);
        EXPECT_EQ(row.text.size(), grownLengths[i - 4]);
        EXPECT_TRUE(row.text == fuzz::replaceOneByOne(before->text, pairs, cp));
    }
}

}  // namespace
}  // namespace quillane
