#pragma once

#include <string>
#include <vector>

#include "files/entry_list.h"
#include "merge/apply_merge_list.h"

namespace quillane {

class Feedback;
class RowTable;
class TextComparison;

// Folds one file's entries into the combined list: both are sorted by whole lines, each
// combined entry takes the text of the first per-file entry with an equal ID (keeping its own
// ID and place), and the per-file entries left over are appended in their sorted order.
void mergeEntryLists(EntryList& perFile, EntryList& combined, const TextComparison& comparison);

// Reads the files of one drop in order, each as STR and, when that gives no entry, as
// delimited text, and folds them into one combined list. A reader failure is thrown.
// Yields to `feedback` while it reads and sorts, so that a window stays drawn.
EntryList readDroppedFiles(const std::vector<std::string>& paths, const TextComparison& comparison,
                           Feedback& feedback);

// One drop: reads the files and applies the combined list once (also when it is empty).
// A failure leaves the table untouched when it comes from reading.
MergeCounts processDrop(const std::vector<std::string>& paths, RowTable& table,
                        const TextComparison& comparison, Feedback& feedback);

}  // namespace quillane
