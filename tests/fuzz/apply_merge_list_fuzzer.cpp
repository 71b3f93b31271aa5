// SPDX-License-Identifier: GPL-3.0-or-later
// Merges a combined list into a row table, both decoded from the input, and checks what a
// merge promises: the counts match the rows' statuses, every string entry went to one row or
// became an added row, a changed row keeps its former text as previous text, no row that a
// string entry names is replaced in part, and restoring undoes the merge. Where the order of
// the pairs is fully defined, the rows must also equal those of a plain merge done step by
// step, one row and one entry at a time. First, though, the merge fails at a yield that the
// input chooses, with a stop or with memory running out, and must leave the table exactly as
// it was. Fuzzing builds scan tables of two rows or more on a second thread, so these short
// inputs also reach the threaded partial replacement, and its failures while the second thread
// scans. Inputs whose pairs would grow a text past kLongestResult are passed over.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>
#include <vector>

#include "files/entry_list.h"
#include "fuzz_support.h"
#include "merge/apply_merge_list.h"
#include "merge/restore_rows.h"
#include "merge_input.h"
#include "platform/failure.h"
#include "platform/feedback.h"
#include "platform/text_comparison.h"
#include "replace_one_by_one.h"
#include "table/row_table.h"

namespace {

using namespace quillane;

// Texts the pairs make stay this short: the target runs the merge, a plain merge and two
// restores under the sanitizers, each in time proportional to the texts.
constexpr std::size_t kLongestResult = 4096;

// The order of the merge's first step: by row number as its "%4d" text, byte by byte, so that
// "10000" comes before "9995". The numbers are unique, so the order is fully defined.
RowTable sortedByRowNumber(const RowTable& table)
{
    const auto numberText = [](const Row& row) {
        std::array<char, 16> text{};
        std::snprintf(text.data(), text.size(), "%4d", row.number);
        return std::string(text.data());
    };
    std::vector<Row> rows = table.rows();
    std::sort(rows.begin(), rows.end(),
              [&](const Row& a, const Row& b) { return numberText(a) < numberText(b); });
    RowTable sorted = table;
    sorted.swapRows(rows);
    return sorted;
}

bool isStringEntry(std::string_view id)
{
    return startsWithBytes(id, "IDS");
}

// The merge done the plainest way, on rows sorted by row number: each row takes the first
// string entry not taken yet whose ID equals its own ignoring case; the string entries left
// are added in list order; the pairs, longest find text first, change each row that no string
// entry names. Empty when two pairs tie in their order but differ, which leaves the result open.
std::optional<std::vector<Row>> plainMerge(const RowTable& sorted, const EntryList& list,
                                           const TextComparison& comparison)
{
    std::vector<ReplacementPair> pairs;
    std::vector<std::size_t> stringEntries;
    for (std::size_t i = 0; i < list.count(); ++i) {
        if (isStringEntry(list.idAt(i))) {
            stringEntries.push_back(i);
        } else {
            pairs.emplace_back(list.idAt(i), list.textAt(i));
        }
    }
    // Longer find texts first; of equal length, the smaller replacement (bytes unsigned) first.
    const auto orderOf = [](const ReplacementPair& pair) {
        return std::pair(-static_cast<std::ptrdiff_t>(pair.first.size()), std::string_view(pair.second));
    };
    std::stable_sort(pairs.begin(), pairs.end(), [&](const ReplacementPair& a, const ReplacementPair& b) {
        return orderOf(a) < orderOf(b);
    });
    for (std::size_t i = 1; i < pairs.size(); ++i) {
        if (orderOf(pairs[i - 1]) == orderOf(pairs[i]) && pairs[i - 1] != pairs[i]) {
            return std::nullopt;
        }
    }

    std::vector<Row> rows = sorted.rows();
    std::vector<bool> taken(list.count(), false);
    for (Row& row : rows) {
        row.status = RowStatus::None;
        row.findings = 0;
        for (std::size_t entry : stringEntries) {
            if (taken[entry] || !comparison.equalIgnoringCase(list.idAt(entry), row.id)) {
                continue;
            }
            taken[entry] = true;
            if (row.text == list.textAt(entry)) {
                row.status = RowStatus::Identical;
            } else {
                row.status = RowStatus::Replaced;
                row.previous = row.text;
                row.text = list.textAt(entry);
            }
            break;
        }
    }
    for (std::size_t entry : stringEntries) {
        if (taken[entry]) {
            continue;
        }
        Row& row = rows.emplace_back();
        row.number = static_cast<std::int32_t>(rows.size());
        row.status = RowStatus::Added;
        row.id = list.idAt(entry);
        row.text = list.textAt(entry);
    }
    for (Row& row : rows) {
        const bool named = std::any_of(stringEntries.begin(), stringEntries.end(), [&](std::size_t entry) {
            return comparison.equalIgnoringCase(list.idAt(entry), row.id);
        });
        if (named || pairs.empty()) {
            continue;
        }
        std::string result = fuzz::replaceOneByOne(row.text, pairs, comparison.codePage());
        if (result != row.text) {
            row.status = RowStatus::Partial;
            row.previous = std::move(row.text);
            row.text = std::move(result);
        }
    }
    return rows;
}

bool sameRows(const std::vector<Row>& a, const std::vector<Row>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Row& x, const Row& y) {
        return x.number == y.number && x.status == y.status && x.findings == y.findings &&
               x.selected == y.selected && x.id == y.id && x.text == y.text && x.previous == y.previous;
    });
}

// What the merge showed; with a failing yield N, the merge's Nth yield fails, as a termination
// signal or memory running out at that point would end it.
class CountingFeedback : public SilentFeedback {
public:
    CountingFeedback() = default;
    CountingFeedback(int failingYield, bool outOfMemory)
        : m_failingYield(failingYield), m_outOfMemory(outOfMemory)
    {
    }

    void yield() override
    {
        if (++m_yields != m_failingYield) {
            return;
        }
        if (m_outOfMemory) {
            throw std::bad_alloc();
        }
        throw Failure("stopped");
    }
    void showProgress() override { m_visible = true; }
    void hideProgress() override { m_visible = false; }
    void setStatus(std::string_view label, std::string_view item) override
    {
        m_status = std::string(label) + std::string(item);
    }
    void beep() override { ++m_beeps; }

    bool m_visible = false;
    std::string m_status;
    int m_beeps = 0;

private:
    int m_yields = 0;
    int m_failingYield = 0;
    bool m_outOfMemory = false;
};

struct ExpectedMerge {
    const RowTable& before;  // sorted by row number, as the merge sorts it
    const EntryList& list;   // the combined list as given
    const TextComparison& comparison;

    bool isNamed(std::string_view id) const
    {
        for (std::size_t i = 0; i < list.count(); ++i) {
            if (isStringEntry(list.idAt(i)) && comparison.equalIgnoringCase(list.idAt(i), id)) {
                return true;
            }
        }
        return false;
    }

    bool someEntryGives(const Row& row) const
    {
        for (std::size_t i = 0; i < list.count(); ++i) {
            if (isStringEntry(list.idAt(i)) && comparison.equalIgnoringCase(list.idAt(i), row.id) &&
                list.textAt(i) == row.text) {
                return true;
            }
        }
        return false;
    }

    void merged(const RowTable& after, const MergeCounts& counts) const
    {
        const std::size_t old = before.count();
        std::size_t stringEntries = 0;
        std::size_t pairs = 0;
        for (std::size_t i = 0; i < list.count(); ++i) {
            ++(isStringEntry(list.idAt(i)) ? stringEntries : pairs);
        }

        FUZZ_CHECK(counts.read == static_cast<long long>(list.count()));
        FUZZ_CHECK(after.count() == old + static_cast<std::size_t>(counts.added));
        FUZZ_CHECK(counts.identical + counts.replacedWhole + counts.added ==
                   static_cast<long long>(stringEntries));

        long long identical = 0, replacedWhole = 0, replacedInPart = 0;
        for (std::size_t i = 0; i < old; ++i) {
            const Row& was = before.at(i);
            const Row& row = after.at(i);
            FUZZ_CHECK(row.number == was.number && row.id == was.id && row.selected == was.selected &&
                       row.findings == 0);
            switch (row.status) {
                case RowStatus::None:
                    FUZZ_CHECK(row.text == was.text && row.previous == was.previous);
                    break;
                case RowStatus::Identical:
                    ++identical;
                    FUZZ_CHECK(row.text == was.text && row.previous == was.previous);
                    FUZZ_CHECK(someEntryGives(row));
                    break;
                case RowStatus::Replaced:
                    ++replacedWhole;
                    FUZZ_CHECK(row.text != was.text && row.previous == was.text);
                    FUZZ_CHECK(someEntryGives(row));
                    break;
                case RowStatus::Partial:
                    ++replacedInPart;
                    FUZZ_CHECK(row.text != was.text && row.previous == was.text);
                    FUZZ_CHECK(!isNamed(row.id) && pairs > 0);
                    break;
                case RowStatus::Added:
                    FUZZ_CHECK(false);  // only rows behind the old ones are added
            }
        }
        for (std::size_t i = old; i < after.count(); ++i) {
            const Row& row = after.at(i);
            FUZZ_CHECK(row.status == RowStatus::Added && row.previous.empty() && !row.selected);
            FUZZ_CHECK(row.number == static_cast<std::int32_t>(i + 1));
            FUZZ_CHECK(isStringEntry(row.id) && someEntryGives(row));
        }
        FUZZ_CHECK(identical == counts.identical && replacedWhole == counts.replacedWhole &&
                   replacedInPart == counts.replacedInPart);
    }

    // Restoring every row brings back the old rows with their texts from before the merge.
    void restoredAll(const RowTable& merged, const RowTable& restored) const
    {
        FUZZ_CHECK(restored.count() == before.count());
        for (std::size_t i = 0; i < restored.count(); ++i) {
            const Row& row = restored.at(i);
            FUZZ_CHECK(row.status == RowStatus::None && row.id == before.at(i).id &&
                       row.text == before.at(i).text);
            const bool touched = merged.at(i).status != RowStatus::None;
            FUZZ_CHECK(row.previous == (touched ? std::string() : before.at(i).previous));
        }
    }

    // Restoring the selected rows leaves the others exactly as the merge left them.
    static void restoredSelected(const RowTable& merged, const RowTable& restored)
    {
        std::size_t r = 0;
        for (const Row& row : merged.rows()) {
            if (row.selected && row.status == RowStatus::Added) {
                continue;
            }
            FUZZ_CHECK(r < restored.count());
            const Row& now = restored.at(r++);
            FUZZ_CHECK(now.id == row.id && now.number == row.number);
            if (!row.selected) {
                FUZZ_CHECK(now.status == row.status && now.text == row.text && now.previous == row.previous);
            } else {
                FUZZ_CHECK(now.status == RowStatus::None);
            }
        }
        FUZZ_CHECK(r == restored.count());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    fuzz::MergeInput merge = fuzz::decodeMergeInput(input);
    if (!fuzz::resultsStayWithin(merge, kLongestResult)) {
        return -1;  // not added to the corpus
    }
    const TextComparison& comparison = merge.comparison;
    RowTable& table = merge.table;
    const EntryList& list = merge.list;

    // A failure at the merge's Nth yield, N chosen by the input (none for 0). A merge applies
    // wholly or not at all: after a failure the table is as it was, and merges as it would have.
    const int failingYield = input.ConsumeIntegralInRange<int>(0, 64);
    const bool outOfMemory = input.ConsumeBool();
    const RowTable original = table;
    const RowTable before = sortedByRowNumber(table);
    EntryList combined = list;
    CountingFeedback failing(failingYield, outOfMemory);
    std::optional<MergeCounts> counts;
    try {
        counts = applyMergeList(combined, table, comparison, failing);
    } catch (const std::bad_alloc&) {
        FUZZ_CHECK(outOfMemory);
    } catch (const Failure&) {
        FUZZ_CHECK(!outOfMemory);
    }
    FUZZ_CHECK(!failing.m_visible && !table.isUpdating() && failing.m_beeps == 1);
    CountingFeedback feedback;
    if (counts) {
        FUZZ_CHECK(failing.m_status == formatResultLine(*counts));
    } else {
        FUZZ_CHECK(sameRows(table.rows(), original.rows()) && !startsWithBytes(failing.m_status, "読込："));
        combined = list;
        counts = applyMergeList(combined, table, comparison, feedback);
        FUZZ_CHECK(!feedback.m_visible && !table.isUpdating() && feedback.m_beeps == 1);
        FUZZ_CHECK(feedback.m_status == formatResultLine(*counts));
    }

    const ExpectedMerge check{before, list, comparison};
    check.merged(table, *counts);
    if (const auto expected = plainMerge(before, list, comparison)) {
        FUZZ_CHECK(sameRows(table.rows(), *expected));
    }

    RowTable selected = table;
    restoreRows(selected, false, feedback);
    ExpectedMerge::restoredSelected(table, selected);
    RowTable all = table;
    restoreRows(all, true, feedback);
    check.restoredAll(table, all);
    return 0;
}
