// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "files/entry_list.h"
#include "merge/apply_merge_list.h"

namespace quillane {

class Feedback;
class RowTable;
class TextComparison;

// One file of a drop: reads it as STR and, when that gives no entry, as XLIFF, PO or delimited
// text, as its first bytes say (`dropFormatOf`), and folds its entries into the combined list. Both are sorted by whole lines, each combined entry
// takes the text of the first of the file's entries with an equal ID (keeping its own ID and
// place), and the file's entries left over are appended in their sorted order. A reader
// failure is thrown before the combined list is touched. Yields to `feedback` while it reads
// and sorts, so that a window stays drawn.
void foldDroppedFile(const std::string& path, EntryList& combined, const TextComparison& comparison,
                     Feedback& feedback);

// Reads the files of one drop in order and folds them into one combined list.
EntryList readDroppedFiles(const std::vector<std::string>& paths, const TextComparison& comparison,
                           Feedback& feedback);

// One drop: reads the files and applies the combined list once (also when it is empty).
// A failure leaves the table untouched when it comes from reading.
MergeCounts processDrop(const std::vector<std::string>& paths, RowTable& table,
                        const TextComparison& comparison, Feedback& feedback);

}  // namespace quillane
