#include "table/row_table.h"

#include <algorithm>
#include <functional>
#include <array>
#include <cstdlib>
#include <numeric>

#include "table/compare_rows.h"

namespace quillane {

namespace {

// Where a row goes in a sort: its field folded in a buffer shared by all rows, so that
// comparing is a memcmp, with sixteen bytes of it riding along as two numbers, which settle
// most comparisons without touching the buffer.
struct SortKey {
    std::uint64_t head;
    std::uint64_t next;
    std::size_t offset;
    std::uint32_t length;
    std::uint32_t row;
};

// The sort keys of the rows' fields under key k, their folded fields in `folded`.
void foldFields(const std::vector<Row>& rows, int key, const StatusWords& words, std::vector<SortKey>& keys,
                std::string& folded)
{
    // The fields are asked for twice rather than kept: at a million rows every array here
    // costs its pages.
    char buffer[16];
    std::size_t total = 0;
    for (const Row& row : rows) {
        total += sortField(row, key, words, buffer).size();
    }
    folded.assign(total, '\0');
    std::size_t offset = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string_view field = sortField(rows[i], key, words, buffer);
        std::transform(field.begin(), field.end(), folded.begin() + static_cast<std::ptrdiff_t>(offset),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; });
        keys[i] = {0, 0, offset, static_cast<std::uint32_t>(field.size()), static_cast<std::uint32_t>(i)};
        offset += field.size();
    }
    // The numbers hold the sixteen bytes after the prefix that every field shares ("IDS_" in a
    // table of IDs), where the fields start to differ.
    const auto fieldOf = [&folded](const SortKey& k) { return std::string_view(folded).substr(k.offset, k.length); };
    std::size_t shared = fieldOf(keys[0]).size();
    for (const SortKey& k : keys) {
        const std::string_view field = fieldOf(k);
        shared = std::min(shared, field.size());
        shared = static_cast<std::size_t>(
            std::mismatch(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(shared), fieldOf(keys[0]).begin()).first -
            field.begin());
    }
    for (SortKey& k : keys) {
        const std::string_view field = fieldOf(k);
        for (std::size_t b = shared; b < shared + 16; ++b) {
            std::uint64_t& part = b < shared + 8 ? k.head : k.next;
            part = part << 8 | (b < field.size() ? static_cast<unsigned char>(field[b]) : 0u);
        }
    }
}

}  // namespace

Row& RowTable::append(std::string id, std::string text, RowStatus status)
{
    Row& row = m_rows.emplace_back();
    row.number = static_cast<std::int32_t>(m_rows.size());
    row.status = status;
    row.id = std::move(id);
    row.text = std::move(text);
    return row;
}

void RowTable::deleteAt(std::size_t position)
{
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(position));
}

void RowTable::deleteSelected()
{
    std::erase_if(m_rows, [](const Row& row) { return row.selected; });
}

void RowTable::selectAll(bool selected)
{
    for (Row& row : m_rows) {
        row.selected = selected;
    }
}

std::size_t RowTable::selectedCount() const
{
    return static_cast<std::size_t>(std::count_if(m_rows.begin(), m_rows.end(), [](const Row& row) { return row.selected; }));
}

void RowTable::sortByKey(int key)
{
    // The order is that of CompareRows.
    std::vector<SortKey> keys;
    std::string folded;
    if (std::abs(key) <= 1) {
        // A row number's text is short enough to be all in the first number.
        keys.resize(m_rows.size());
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            keys[i] = {rowNumberOrder(m_rows[i].number), 0, 0, 0, static_cast<std::uint32_t>(i)};
        }
        const auto outOfOrder = [key](const SortKey& a, const SortKey& b) {
            return key < 0 ? a.head < b.head : a.head > b.head;
        };
        if (std::adjacent_find(keys.begin(), keys.end(), outOfOrder) == keys.end()) {
            return;  // already in order, as a table usually is when a merge sorts it by row number
        }
    } else {
        const auto inOrder = [&](const Row& a, const Row& b) { return CompareRows(a, b, key, m_statusWords) <= 0; };
        if (std::adjacent_find(m_rows.begin(), m_rows.end(), std::not_fn(inOrder)) == m_rows.end()) {
            return;
        }
        keys.resize(m_rows.size());
        foldFields(m_rows, key, m_statusWords, keys, folded);
    }
    const auto less = [&folded](const SortKey& a, const SortKey& b) {
        if (a.head != b.head) {
            return a.head < b.head;
        }
        if (a.next != b.next) {
            return a.next < b.next;
        }
        return std::string_view(folded).substr(a.offset, a.length) < std::string_view(folded).substr(b.offset, b.length);
    };
    if (key < 0) {
        std::sort(keys.begin(), keys.end(), [&less](const SortKey& a, const SortKey& b) { return less(b, a); });
    } else {
        std::sort(keys.begin(), keys.end(), less);
    }
    // Put each row in its place by following the cycles of the permutation, without a second
    // table. The cycles are walked first on the small array of sources, so that the moves
    // know which rows they will read and ask for them ahead; otherwise each move would wait
    // for memory, one after another.
    std::vector<std::uint32_t> sourceOf(keys.size());
    for (std::size_t target = 0; target < keys.size(); ++target) {
        sourceOf[target] = keys[target].row;
    }
    keys = {};
    std::vector<std::uint32_t> walk;  // the targets, cycle after cycle
    walk.reserve(m_rows.size());
    std::vector<bool> placed(m_rows.size(), false);
    for (std::uint32_t start = 0; start < m_rows.size(); ++start) {
        for (std::uint32_t target = start; !placed[target]; target = sourceOf[target]) {
            placed[target] = true;
            walk.push_back(target);
        }
    }
    constexpr std::size_t kPrefetchDistance = 8;
    for (std::size_t step = 0; step < walk.size();) {
        const std::uint32_t start = walk[step];
        Row held = std::move(m_rows[start]);
        for (;; ++step) {
            if (step + kPrefetchDistance < walk.size()) {
                const auto* ahead = reinterpret_cast<const char*>(&m_rows[sourceOf[walk[step + kPrefetchDistance]]]);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + sizeof(Row) - 1);
            }
            const std::uint32_t target = walk[step];
            if (sourceOf[target] == start) {
                m_rows[target] = std::move(held);
                ++step;
                break;
            }
            m_rows[target] = std::move(m_rows[sourceOf[target]]);
        }
    }
}

void RowTable::clickColumn(int column)
{
    m_sortKey = std::abs(m_sortKey) == column + 1 ? -m_sortKey : column + 1;
    sortByKey(m_sortKey);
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
