// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "merge/pair_replacer.h"
#include "table/row_table.h"

namespace quillane {

class EntryList;
class Feedback;
class TextComparison;

struct MergeCounts {
    long long read = 0;
    long long identical = 0;
    long long replacedWhole = 0;
    long long replacedInPart = 0;
    long long added = 0;
};

// "読込：%d 同一：%d 全置換：%d 部分置換：%d 追加：%d" (UTF-8).
std::string formatResultLine(const MergeCounts& counts);

// The order of the pairs: the longer find text (in bytes) first; for find texts of equal
// length, the smaller replacement text (bytes compared unsigned, a beginning before the whole)
// first. Negative when `first` goes first, positive when `second` does, 0 for a tie.
int compareReplacementPairs(const ReplacementPair& first, const ReplacementPair& second);

// A merge works on the rows in row-number order, and begins by sorting them so (the key of
// the header clicks stays). A caller that has the table before the combined list is ready may
// do this early; the merge then finds the rows in order. Returns where each row came from.
RowTable::Sources sortRowsForMerge(RowTable& table);

// Applies a combined list to the table: string entries (ID beginning with "IDS") replace the
// text of the row with that ID or are added as rows; every other entry is a find/replace pair
// for the rows that no string entry names. Consumes the list. Runs in one batched update with
// the progress shown, and ends with a beep, then the result line. A merge applies wholly or
// not at all: when a failure passes through (a stop at a yield is one), the table is left
// exactly as it was before, row order, selection and row count included, no result line is
// shown, and the failure goes on.
MergeCounts applyMergeList(EntryList& combined, RowTable& table, const TextComparison& comparison,
                           Feedback& feedback);

}  // namespace quillane
