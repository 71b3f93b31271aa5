#include "merge/drop_processing.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <numeric>

#include "files/delimited_file.h"
#include "files/entry_index.h"
#include "files/entry_list.h"
#include "files/str_file.h"
#include "merge/apply_merge_list.h"
#include "platform/text_comparison.h"

namespace quillane {

namespace {

// An entry list with the collation key of each line beside it. Keys are the costly part of
// sorting by whole lines, so the combined list keeps them from one file to the next: sorting
// it again costs byte comparisons, and only a line whose text changed needs a new key.
class KeyedEntries {
public:
    KeyedEntries(EntryList list, const TextComparison& comparison)
        : m_list(std::move(list)), m_comparison(comparison)
    {
        m_keys.reserve(m_list.count());
        for (std::size_t i = 0; i < m_list.count(); ++i) {
            m_keys.push_back(m_comparison.sortKey(m_list.lineAt(i)));
        }
    }

    const EntryList& list() const { return m_list; }
    EntryList release() { return std::move(m_list); }

    // Orders the lines by the locale's comparison ignoring case; ties in any order.
    void sort()
    {
        if (std::is_sorted(m_keys.begin(), m_keys.end())) {
            return;
        }
        std::vector<std::size_t> order(m_keys.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::sort(order.begin(), order.end(),
                  [this](std::size_t a, std::size_t b) { return m_keys[a] < m_keys[b]; });
        EntryList sorted;
        sorted.reserve(order.size());
        std::vector<std::string> keys;
        keys.reserve(order.size());
        for (const std::size_t position : order) {
            sorted.append(m_list.takeLineAt(position));
            keys.push_back(std::move(m_keys[position]));
        }
        m_list = std::move(sorted);
        m_keys = std::move(keys);
    }

    void replaceTextAt(std::size_t position, std::string_view text)
    {
        if (m_list.textAt(position) != text) {
            m_list.replaceTextAt(position, text);
            m_keys[position] = m_comparison.sortKey(m_list.lineAt(position));
        }
    }

    // Keeps the entries that `keep` accepts, in their order.
    void retainIf(const std::function<bool(std::size_t position)>& keep)
    {
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < m_keys.size(); ++i) {
            if (keep(i)) {
                keys.push_back(std::move(m_keys[i]));
            }
        }
        m_keys = std::move(keys);
        m_list.retainIf(keep);
    }

    // Moves every entry of `other` behind the entries of this list.
    void takeAll(KeyedEntries& other)
    {
        m_list.reserve(m_list.count() + other.m_list.count());
        for (std::size_t i = 0; i < other.m_list.count(); ++i) {
            m_list.append(other.m_list.takeLineAt(i));
        }
        m_keys.insert(m_keys.end(), std::make_move_iterator(other.m_keys.begin()),
                      std::make_move_iterator(other.m_keys.end()));
        other.m_list.clear();
        other.m_keys.clear();
    }

private:
    EntryList m_list;
    std::vector<std::string> m_keys;
    const TextComparison& m_comparison;
};

// Both lists are sorted first, so the combined list ends in sorted order with the new IDs of
// each file behind the older ones: the order in which rows are added later. An entry keeps its
// own ID (letter case included) and takes the later file's text, an empty one included.
void fold(KeyedEntries& perFile, KeyedEntries& combined, const TextComparison& comparison)
{
    perFile.sort();
    combined.sort();
    if (!combined.list().empty()) {
        EntryIndex index(perFile.list(), comparison);
        for (std::size_t i = 0; i < combined.list().count(); ++i) {
            if (const auto found = index.find(combined.list().idAt(i))) {
                combined.replaceTextAt(i, perFile.list().textAt(*found));
                index.take(*found);
            }
        }
        perFile.retainIf([&index](std::size_t position) { return !index.isTaken(position); });
    }
    combined.takeAll(perFile);
}

}  // namespace

void MergeEntryLists(EntryList& perFile, EntryList& combined, const TextComparison& comparison)
{
    KeyedEntries keyedFile(std::move(perFile), comparison);
    KeyedEntries keyedCombined(std::move(combined), comparison);
    const std::size_t earlier = keyedCombined.list().count();
    fold(keyedFile, keyedCombined, comparison);
    combined = keyedCombined.release();

    // The per-file list keeps, sorted, what it did not give up: the entries appended last.
    perFile.clear();
    for (std::size_t i = earlier; i < combined.count(); ++i) {
        perFile.append(combined.lineAt(i));
    }
}

EntryList ReadDroppedFiles(const std::vector<std::string>& paths, const TextComparison& comparison)
{
    const CodePage& codePage = comparison.codePage();
    KeyedEntries combined(EntryList(), comparison);
    for (const std::string& path : paths) {
        EntryList perFile;
        LoadStrFile(path, perFile, codePage);
        if (perFile.empty()) {
            LoadDelimitedFile(path, perFile, codePage);
        }
        if (!perFile.empty()) {
            KeyedEntries keyedFile(std::move(perFile), comparison);
            fold(keyedFile, combined, comparison);
        }
    }
    return combined.release();
}

MergeCounts ProcessDrop(const std::vector<std::string>& paths, RowTable& table,
                        const TextComparison& comparison, Feedback& feedback)
{
    // Every file is read before anything is applied, so a file that cannot be read leaves the
    // table as it was.
    EntryList combined = ReadDroppedFiles(paths, comparison);
    return ApplyMergeList(combined, table, comparison, feedback);
}

}  // namespace quillane
