#include "table/row_table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "table/compare_rows.h"

namespace quillane {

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
    if (m_rows.size() < 2) {
        return;
    }
    std::vector<std::uint32_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0u);
    if (std::abs(key) <= 1) {
        // Row numbers compare as their "%4d" texts; make each text once, not per comparison.
        std::vector<std::array<char, 16>> numbers(m_rows.size());
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            std::snprintf(numbers[i].data(), numbers[i].size(), "%4d", m_rows[i].number);
        }
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const int result = compareSortTexts(numbers[a].data(), numbers[b].data());
            return key < 0 ? result > 0 : result < 0;
        });
    } else {
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return CompareRows(m_rows[a], m_rows[b], key, m_statusWords) < 0;
        });
    }
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (const std::uint32_t i : order) {
        sorted.push_back(std::move(m_rows[i]));
    }
    m_rows.swap(sorted);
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
