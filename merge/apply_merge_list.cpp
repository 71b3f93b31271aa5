// SPDX-License-Identifier: GPL-3.0-or-later
#include "merge/apply_merge_list.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "files/entry_index.h"
#include "files/entry_list.h"
#include "merge/merge_journal.h"
#include "merge/partial_results.h"
#include "platform/feedback.h"
#include "platform/text_comparison.h"
#include "table/row_table.h"

namespace quillane {

namespace {

constexpr std::uint32_t kNoEntry = EntryIndex::kNoEntry;

// A string entry names a row by its ID; every other entry is a find/replace pair.
bool isStringEntry(std::string_view id)
{
    return startsWithBytes(id, "IDS");
}

// The passes of one merge, defined in the order they run, with the lists that live as long as
// it. Every change to the table goes through the journal.
class MergePasses {
public:
    MergePasses(EntryList& combined, RowTable& table, const TextComparison& comparison, Feedback& feedback,
                MergeCounts& counts, MergeJournal& journal)
        : m_combined(combined),
          m_table(table),
          m_comparison(comparison),
          m_feedback(feedback),
          m_counts(counts),
          m_journal(journal)
    {
    }

    void run()
    {
        m_journal.reserveStatuses();
        m_journal.keepOrder(sortRowsForMerge(m_table));
        m_counts.read = static_cast<long long>(m_combined.count());
        restartProgress(m_counts.read);
        classify();
        restartProgress(static_cast<long long>(m_table.count()));
        EntryIndex::Matches matches = matchRows();
        const std::size_t taken = takenCount(matches.taken);
        // The rows that took a string entry, and when there are pairs the rows no string
        // entry names, may change their texts: at most every row.
        m_journal.reservePreviousTexts(m_pairs.empty() ? taken : m_table.count());
        RowTable::Reservation reservation = m_table.reserveInPlace(m_combined.count() - taken);
        startScanning(std::move(reservation), std::move(matches.named));
        replaceWhole(matches.taken);
        addRows();
        replaceInPart();
    }

private:
    void restartProgress(long long maximum)
    {
        m_feedback.setProgressMaximum(maximum);
        m_feedback.resetProgress();
    }

    void advance()
    {
        m_feedback.yield();
        m_feedback.stepProgress();
    }

    // Moves the pairs out of the combined list, which keeps the string entries in their order.
    // The pairs are then put in the order they apply.
    void classify()
    {
        std::vector<bool> isPair(m_combined.count());
        for (std::size_t i = m_combined.count(); i-- > 0;) {
            const std::string_view id = m_combined.idAt(i);
            m_feedback.setStatus("分類処理：", id);
            if (!isStringEntry(id)) {
                m_pairs.emplace_back(id, m_combined.textAt(i));
                isPair[i] = true;
            }
            advance();
        }
        m_combined.retainIf([&isPair](std::size_t position) { return !isPair[position]; });
        std::stable_sort(m_pairs.begin(), m_pairs.end(),
                         [](const ReplacementPair& a, const ReplacementPair& b) {
                             return compareReplacementPairs(a, b) < 0;
                         });
    }

    // By row: the string entry the row takes, the first one in list order with its ID that no
    // earlier row took (kNoEntry for none), and whether any string entry names it, so that no
    // pair applies to it. One pass that reads only IDs, so that the pass over the texts knows
    // every text it will read in advance.
    EntryIndex::Matches matchRows()
    {
        EntryIndex index(m_combined, m_comparison, &m_feedback);
        // A quick pass: its steps are counted in the next one.
        return index.takeEach(
            m_table.count(), [this](std::size_t row) -> std::string_view { return m_table.at(row).id; },
            &m_feedback);
    }

    // The number of rows that took a string entry. The entries no row took will be added as
    // rows: their room is made at once (not twice the rows of a full table), and held, so that
    // no row moves while the texts are scanned.
    static std::size_t takenCount(const std::vector<std::uint32_t>& entryOfRow)
    {
        return static_cast<std::size_t>(std::count_if(entryOfRow.begin(), entryOfRow.end(),
                                                      [](std::uint32_t entry) { return entry != kNoEntry; }));
    }

    // Scanning the texts for the pairs is most of a merge's work, and each row's result
    // depends on its own text alone. The pairs apply to the rows that no string entry names,
    // whose texts neither the whole replacement nor the adding of rows changes: so the scan
    // starts now, on a second thread in a large table, and this thread joins it once those
    // passes are done. The scan holds the reservation, so that the rows stay in place.
    void startScanning(RowTable::Reservation reservation, std::vector<bool> namedRows)
    {
        m_pairCount = m_pairs.size();
        if (m_pairs.empty()) {
            return;
        }
        m_replacer = std::make_unique<PairReplacer>(std::move(m_pairs), m_comparison.codePage());
        std::vector<bool> toScan = std::move(namedRows);
        toScan.flip();
        m_partialResults = std::make_unique<PartialResults>(std::as_const(m_table), std::move(reservation),
                                                            std::move(toScan), *m_replacer);
    }

    // Every row loses the status of the previous merge; a row that took a string entry gets
    // its text, or is marked identical. The entries taken leave the list.
    void replaceWhole(const std::vector<std::uint32_t>& entryOfRow)
    {
        const std::size_t rows = m_table.count();
        for (std::size_t i = 0; i < rows; ++i) {
            Row& row = m_table.at(i);
            m_feedback.setStatus("全置換処理：", row.id);
            m_journal.clearStatus(row);
            if (entryOfRow[i] != kNoEntry) {
                const std::string_view text = m_combined.textAt(entryOfRow[i]);
                if (row.text != text) {
                    m_journal.replaceText(i, row, std::string(text), RowStatus::Replaced);
                    ++m_counts.replacedWhole;
                } else {
                    row.status = RowStatus::Identical;
                    ++m_counts.identical;
                }
            }
            advance();
        }
        std::vector<bool> taken(m_combined.count());
        for (const std::uint32_t entry : entryOfRow) {
            if (entry != kNoEntry) {
                taken[entry] = true;
            }
        }
        m_combined.retainIf([&taken](std::size_t position) { return !taken[position]; });
    }

    // The string entries that no row took become rows at the end, in list order.
    void addRows()
    {
        restartProgress(static_cast<long long>(m_combined.count()));
        for (std::size_t i = 0; i < m_combined.count(); ++i) {
            const Row& row = m_table.append(std::string(m_combined.idAt(i)),
                                            std::string(m_combined.textAt(i)), RowStatus::Added);
            m_feedback.setStatus("追加処理：", row.id);
            advance();
            ++m_counts.added;
        }
        m_combined.clear();
    }

    // The pairs' results go to their rows one after another in row order, with feedback for
    // each row, added rows included. Progress steps once per row on a maximum that also counts
    // the pairs, so it ends short of the maximum.
    void replaceInPart()
    {
        restartProgress(static_cast<long long>(m_pairCount));
        if (!m_partialResults) {
            return;
        }
        const std::size_t rows = m_table.count();
        m_feedback.setProgressMaximum(m_feedback.progressMaximum() + static_cast<long long>(rows));
        for (std::size_t i = 0; i < rows; ++i) {
            Row& row = m_table.at(i);
            m_feedback.setStatus("部分置換処理：", row.id);
            if (const auto result = m_partialResults->resultFor(i); result && *result != row.text) {
                m_journal.replaceText(i, row, std::string(*result), RowStatus::Partial);
                ++m_counts.replacedInPart;
            }
            advance();
        }
        m_partialResults.reset();
    }

    EntryList& m_combined;
    RowTable& m_table;
    const TextComparison& m_comparison;
    Feedback& m_feedback;
    MergeCounts& m_counts;
    MergeJournal& m_journal;
    std::vector<ReplacementPair> m_pairs;
    std::size_t m_pairCount = 0;
    std::unique_ptr<PairReplacer> m_replacer;
    // Last, so that on a failure it stops and waits for its thread before the rest goes.
    std::unique_ptr<PartialResults> m_partialResults;
};

}  // namespace

std::string formatResultLine(const MergeCounts& counts)
{
    return "読込：" + std::to_string(counts.read) + " 同一：" + std::to_string(counts.identical) +
           " 全置換：" + std::to_string(counts.replacedWhole) + " 部分置換：" +
           std::to_string(counts.replacedInPart) + " 追加：" + std::to_string(counts.added);
}

RowTable::Sources sortRowsForMerge(RowTable& table)
{
    return table.sortByKey({Column::RowNumber, SortDirection::Ascending});
}

int compareReplacementPairs(const ReplacementPair& first, const ReplacementPair& second)
{
    if (first.first.size() != second.first.size()) {
        return first.first.size() > second.first.size() ? -1 : 1;
    }
    // std::string compares its bytes as unsigned values.
    const int order = first.second.compare(second.second);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// The table is updated in one batch. Whatever happens, the merge ends with a beep, the progress
// hidden and the batch closed, in that order. A merge that got through then shows its result
// line; a failure (or a stop) first undoes what the merge did, once the passes have ended and
// with them the scan's second thread, and then goes on to the caller. A result line that cannot
// be shown for want of memory fails the merge too, which is then undone in a batch of its own.
MergeCounts applyMergeList(EntryList& combined, RowTable& table, const TextComparison& comparison,
                           Feedback& feedback)
{
    MergeCounts counts;
    std::exception_ptr failure;
    MergeJournal journal(table);
    {
        BatchedUpdate update(table);
        ProgressShown progress(feedback);
        try {
            MergePasses(combined, table, comparison, feedback, counts, journal).run();
        } catch (...) {
            journal.undo(table);
            failure = std::current_exception();
        }
        feedback.beep();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    try {
        feedback.setStatus(formatResultLine(counts));
    } catch (...) {
        const BatchedUpdate update(table);
        journal.undo(table);
        throw;
    }
    return counts;
}

}  // namespace quillane
