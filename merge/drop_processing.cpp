// SPDX-License-Identifier: GPL-3.0-or-later
#include "merge/drop_processing.h"

#include "exchange/po_reader.h"
#include "exchange/xliff_reader.h"
#include "files/delimited_file.h"
#include "files/drop_format.h"
#include "files/entry_index.h"
#include "files/entry_list.h"
#include "files/str_file.h"
#include "merge/apply_merge_list.h"
#include "platform/feedback.h"
#include "platform/text_comparison.h"

namespace quillane {

namespace {

// Both lists are sorted first, so the combined list ends in sorted order with the new IDs of
// each file behind the older ones: the order in which rows are added later. An entry keeps its
// own ID (letter case included) and takes the later file's text, an empty one included.
void fold(EntryList& perFile, EntryList& combined, const TextComparison& comparison, Feedback& feedback)
{
    perFile.sortByLines(comparison, &feedback);
    if (combined.empty()) {
        std::swap(combined, perFile);  // sorted as it is: the next file need not sort it again
        return;
    }
    combined.sortByLines(comparison, &feedback);
    EntryIndex index(perFile, comparison, &feedback);
    for (std::size_t i = 0; i < combined.count(); ++i) {
        if (const auto found = index.find(combined.idAt(i))) {
            combined.replaceTextAt(i, perFile.textAt(*found));
            index.take(*found);
        }
    }
    perFile.retainIf([&index](std::size_t position) { return !index.isTaken(position); });
    combined.reserve(combined.count() + perFile.count());
    for (std::size_t i = 0; i < perFile.count(); ++i) {
        combined.append(perFile.lineAt(i));
    }
}

// A file that gives no STR entry: XLIFF, PO or delimited text, as its first bytes say.
void readOtherThanStr(const std::string& path, EntryList& perFile, const CodePage& codePage,
                      Feedback& feedback)
{
    switch (dropFormatOf(path)) {
        case DropFormat::Xliff:
            readXliffFile(path, perFile, codePage, feedback);
            break;
        case DropFormat::Po:
            readPoFile(path, perFile, codePage, feedback);
            break;
        case DropFormat::Delimited:
            loadDelimitedFile(path, perFile, codePage);
            break;
    }
}

}  // namespace

void foldDroppedFile(const std::string& path, EntryList& combined, const TextComparison& comparison,
                     Feedback& feedback)
{
    const CodePage& codePage = comparison.codePage();
    EntryList perFile;
    readStrFile(path, codePage, [&perFile, &feedback](std::string_view id, std::string_view text) {
        perFile.append(id, text);
        feedback.yield();
    });
    if (perFile.empty()) {
        readOtherThanStr(path, perFile, codePage, feedback);
    }
    if (!perFile.empty()) {
        fold(perFile, combined, comparison, feedback);
    }
}

EntryList readDroppedFiles(const std::vector<std::string>& paths, const TextComparison& comparison,
                           Feedback& feedback)
{
    EntryList combined;
    for (const std::string& path : paths) {
        foldDroppedFile(path, combined, comparison, feedback);
    }
    return combined;
}

MergeCounts processDrop(const std::vector<std::string>& paths, RowTable& table,
                        const TextComparison& comparison, Feedback& feedback)
{
    // Every file is read before anything is applied, so a file that cannot be read leaves the
    // table as it was.
    EntryList combined = readDroppedFiles(paths, comparison, feedback);
    return applyMergeList(combined, table, comparison, feedback);
}

}  // namespace quillane
