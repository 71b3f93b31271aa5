// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/row_table.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "table/compare_rows.h"

namespace quillane {

namespace {

// Where a row goes in a sort: its field folded as compareSortTexts folds it (sortByte), in a
// buffer shared by all rows, so that comparing is a memcmp.
struct FieldKey {
    std::size_t offset;
    std::uint32_t length;
    std::uint32_t row;
};

// The keys of the rows' texts in `column`, their folded texts in `folded`.
void foldFields(const std::vector<Row>& rows, Column column, const StatusWords& words,
                std::vector<FieldKey>& keys, std::string& folded)
{
    // The fields are asked for twice rather than kept: at a million rows every array here
    // costs its pages.
    char buffer[16];
    std::size_t total = 0;
    for (const Row& row : rows) {
        total += columnText(row, column, words, buffer).size();
    }
    folded.assign(total, '\0');
    std::size_t offset = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string_view field = columnText(rows[i], column, words, buffer);
        std::transform(field.begin(), field.end(), folded.begin() + static_cast<std::ptrdiff_t>(offset),
                       [](char c) { return static_cast<char>(sortByte(c)); });
        keys[i] = {offset, static_cast<std::uint32_t>(field.size()), static_cast<std::uint32_t>(i)};
        offset += field.size();
    }
}

// The rows in the order of their numbers' order keys, by a radix sort: the keys are at most
// 44 bits, so four passes of eleven bits place every row, and a pass in which all keys share
// their bits is skipped. Empty when the rows are in that order already.
std::vector<std::uint32_t> sourcesByNumber(const std::vector<Row>& rows, bool descending)
{
    struct NumberKey {
        std::uint64_t order;
        std::uint32_t row;
    };
    const auto orderOf = [descending](const Row& row) {
        const std::uint64_t order = rowNumberOrder(row.number);
        return descending ? ~order : order;
    };
    // In order already, as a table usually is when a merge sorts it by row number: found
    // without making room for keys.
    std::uint64_t previous = 0;
    const auto outOfOrder = std::find_if(rows.begin(), rows.end(), [&](const Row& row) {
        const std::uint64_t order = orderOf(row);
        return std::exchange(previous, order) > order;
    });
    if (outOfOrder == rows.end()) {
        return {};
    }
    std::vector<NumberKey> keys(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        keys[i] = {orderOf(rows[i]), static_cast<std::uint32_t>(i)};
    }
    constexpr int kDigitBits = 11;
    constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
    std::vector<NumberKey> sorted(keys.size());
    for (int shift = 0; shift < 44; shift += kDigitBits) {
        const auto digit = [shift](const NumberKey& k) { return (k.order >> shift) & (kBuckets - 1); };
        std::vector<std::size_t> start(kBuckets + 1);
        for (const NumberKey& k : keys) {
            ++start[digit(k) + 1];
        }
        if (std::find(start.begin(), start.end(), keys.size()) != start.end()) {
            continue;  // one bucket holds every key
        }
        std::partial_sum(start.begin(), start.end(), start.begin());
        for (const NumberKey& k : keys) {
            sorted[start[digit(k)]++] = k;
        }
        keys.swap(sorted);
    }
    std::vector<std::uint32_t> sourceOf(keys.size());
    for (std::size_t target = 0; target < keys.size(); ++target) {
        sourceOf[target] = keys[target].row;
    }
    return sourceOf;
}

// The rows in compareRows order under a key other than the row number; empty when they are in
// that order already.
std::vector<std::uint32_t> sourcesByField(const std::vector<Row>& rows, SortKey key, const StatusWords& words)
{
    const auto inOrder = [&](const Row& a, const Row& b) { return compareRows(a, b, key, words) <= 0; };
    if (std::adjacent_find(rows.begin(), rows.end(), std::not_fn(inOrder)) == rows.end()) {
        return {};
    }
    std::vector<FieldKey> keys(rows.size());
    std::string folded;
    foldFields(rows, key.column, words, keys, folded);
    const auto less = [&folded](const FieldKey& a, const FieldKey& b) {
        return std::string_view(folded).substr(a.offset, a.length) <
               std::string_view(folded).substr(b.offset, b.length);
    };
    if (key.direction == SortDirection::Descending) {
        std::sort(keys.begin(), keys.end(),
                  [&less](const FieldKey& a, const FieldKey& b) { return less(b, a); });
    } else {
        std::sort(keys.begin(), keys.end(), less);
    }
    std::vector<std::uint32_t> sourceOf(keys.size());
    for (std::size_t target = 0; target < keys.size(); ++target) {
        sourceOf[target] = keys[target].row;
    }
    return sourceOf;
}

// The rows in compareRows order under `key`; empty when they are in that order already.
std::vector<std::uint32_t> sortedSources(const std::vector<Row>& rows, SortKey key, const StatusWords& words)
{
    switch (key.column) {
        case Column::RowNumber:
            return sourcesByNumber(rows, key.direction == SortDirection::Descending);
        case Column::Status:
        case Column::Id:
        case Column::CurrentText:
        case Column::PreviousText:
            break;
    }
    return sourcesByField(rows, key, words);
}

// Puts each row in its place by following the cycles of the permutation, without a second
// table. The cycles are walked first on the small array of sources, so that the moves know
// which rows they will read and ask for them ahead; otherwise each move would wait for memory,
// one after another.
void placeRows(std::vector<Row>& rows, const std::vector<std::uint32_t>& sourceOf)
{
    std::vector<std::uint32_t> walk;  // the targets, cycle after cycle
    walk.reserve(rows.size());
    std::vector<bool> placed(rows.size(), false);
    for (std::uint32_t start = 0; start < rows.size(); ++start) {
        for (std::uint32_t target = start; !placed[target]; target = sourceOf[target]) {
            placed[target] = true;
            walk.push_back(target);
        }
    }
    constexpr std::size_t kPrefetchDistance = 8;
    for (std::size_t step = 0; step < walk.size();) {
        const std::uint32_t start = walk[step];
        Row held = std::move(rows[start]);
        for (;; ++step) {
            if (step + kPrefetchDistance < walk.size()) {
                const auto* ahead =
                    reinterpret_cast<const char*>(&rows[sourceOf[walk[step + kPrefetchDistance]]]);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + sizeof(Row) - 1);
            }
            const std::uint32_t target = walk[step];
            if (sourceOf[target] == start) {
                rows[target] = std::move(held);
                ++step;
                break;
            }
            rows[target] = std::move(rows[sourceOf[target]]);
        }
    }
}

}  // namespace

Row& RowTable::append(std::string id, std::string text, RowStatus status)
{
    if (m_heldInPlace && m_rows.size() == m_rows.capacity()) {
        throw std::logic_error("a row added beyond the reserved room would move rows that are being read");
    }
    Row& row = m_rows.emplace_back();
    row.number = static_cast<std::int32_t>(m_rows.size());
    row.status = status;
    row.id = std::move(id);
    row.text = std::move(text);
    return row;
}

RowTable::Reservation RowTable::reserveInPlace(std::size_t extra)
{
    if (m_heldInPlace) {
        throw std::logic_error("the rows are already held in place");
    }
    m_rows.reserve(m_rows.size() + extra);
    m_heldInPlace = true;
    return Reservation(this);
}

void RowTable::deleteAll()
{
    BatchedUpdate update(*this);
    m_rows.clear();
}

void RowTable::deleteSelected()
{
    BatchedUpdate update(*this);
    std::erase_if(m_rows, [](const Row& row) { return row.selected; });
}

std::size_t RowTable::selectedCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_rows.begin(), m_rows.end(), [](const Row& row) { return row.selected; }));
}

RowTable::Sources RowTable::sortByKey(SortKey key)
{
    Sources sourceOf = sortedSources(m_rows, key, m_statusWords);
    if (!sourceOf.empty()) {
        placeRows(m_rows, sourceOf);
    }
    return sourceOf;
}

// Each swap sends one row to the place it came from for good, and its source along with it,
// so that the sources end up as positions in order: no list of what is done is needed.
void RowTable::undoSort(Sources& sources) noexcept
{
    for (std::uint32_t position = 0; position < sources.size(); ++position) {
        while (sources[position] != position) {
            const std::uint32_t source = sources[position];
            std::swap(m_rows[position], m_rows[source]);
            std::swap(sources[position], sources[source]);
        }
    }
}

void RowTable::removeRowsFrom(std::size_t position) noexcept
{
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(position), m_rows.end());
}

void RowTable::clickColumn(Column column)
{
    BatchedUpdate update(*this);
    const SortKey key = m_clickedKey && m_clickedKey->column == column
                            ? SortKey{column, opposite(m_clickedKey->direction)}
                            : SortKey{column, SortDirection::Ascending};
    // Kept only once the rows are sorted: after a sort that failed, the next click on the
    // header sorts the way this one meant to.
    sortByKey(key);
    m_clickedKey = key;
}

void RowTable::beginUpdate()
{
    if (m_updateDepth++ == 0 && m_observer != nullptr) {
        m_observer->tableUpdateBegins();
    }
}

void RowTable::endUpdate()
{
    if (--m_updateDepth == 0 && m_observer != nullptr) {
        m_observer->tableUpdateEnds();
    }
}

}  // namespace quillane
