// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/row_selection_model.h"

#include <QSignalBlocker>

#include <algorithm>
#include <utility>

#include "table/row_table.h"

namespace quillane {

namespace {

// The rows of `selection` below `rows`, as ascending spans of rows that neither overlap nor
// touch, so that each row is visited once.
std::vector<std::pair<int, int>> rowSpans(const QItemSelection& selection, int rows)
{
    std::vector<std::pair<int, int>> spans;
    for (const QItemSelectionRange& range : selection) {
        if (range.isValid() && range.top() < rows) {
            spans.emplace_back(range.top(), std::min(range.bottom(), rows - 1));
        }
    }
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int, int>> joined;
    for (const auto& span : spans) {
        if (!joined.empty() && span.first <= joined.back().second + 1) {
            joined.back().second = std::max(joined.back().second, span.second);
        } else {
            joined.push_back(span);
        }
    }
    return joined;
}

}  // namespace

RowSelectionModel::RowSelectionModel(QAbstractItemModel* model, RowTable& table, QObject* parent)
    : QItemSelectionModel(model, parent), m_table(table)
{
    coverAllRows();
    rowsRefreshed();
    connect(model, &QAbstractItemModel::dataChanged, this, &RowSelectionModel::rowsRefreshed);
}

void RowSelectionModel::select(const QItemSelection& selection, SelectionFlags command)
{
    // Qt's meaning: Clear empties the selection; without Current the latest selection is kept
    // as it is; with Current (and a change) the latest selection is replaced by this one.
    if (command == NoUpdate) {
        return;
    }
    const bool changes = command & (Select | Deselect | Toggle);
    m_flipped.clear();
    if (command & Clear) {
        clearAll();
    } else if (!(command & Current)) {
        m_currentFlips.clear();
    } else if (changes) {
        for (int position : m_currentFlips) {
            flip(position);
        }
        m_currentFlips.clear();
    }
    const auto selecting = static_cast<std::ptrdiff_t>(m_flipped.size());
    if (changes) {
        for (const auto& [top, bottom] : rowSpans(selection, static_cast<int>(m_table.count()))) {
            for (int position = top; position <= bottom; ++position) {
                const bool selected = m_table.at(static_cast<std::size_t>(position)).selected;
                const bool wanted = (command & Deselect) ? false : (command & Toggle) ? !selected : true;
                if (selected != wanted) {
                    flip(position);
                    m_currentFlips.push_back(position);
                }
            }
        }
    }
    // Both steps flipped rows in ascending order.
    std::inplace_merge(m_flipped.begin(), m_flipped.begin() + selecting, m_flipped.end());
    reportFlips();
}

void RowSelectionModel::reset()
{
    clearCurrentIndex();
    coverAllRows();
    rowsRefreshed();
}

void RowSelectionModel::clearAll()
{
    // After a click the selected rows are often just those the latest command selected; then
    // only they are looked at, not every row.
    const auto latestSelected = std::count_if(
        m_currentFlips.begin(), m_currentFlips.end(),
        [this](int position) { return m_table.at(static_cast<std::size_t>(position)).selected; });
    if (static_cast<std::size_t>(latestSelected) == m_selectedCount) {
        for (int position : m_currentFlips) {
            if (m_table.at(static_cast<std::size_t>(position)).selected) {
                flip(position);
            }
        }
    } else {
        for (std::size_t position = 0; position < m_table.count(); ++position) {
            if (m_table.at(position).selected) {
                flip(static_cast<int>(position));
            }
        }
    }
    m_currentFlips.clear();
}

void RowSelectionModel::rowsRefreshed()
{
    // The rows may have moved: the latest selection is fixed where it is.
    m_currentFlips.clear();
    m_selectedCount = m_table.selectedCount();
}

void RowSelectionModel::flip(int position)
{
    Row& row = m_table.at(static_cast<std::size_t>(position));
    row.selected = !row.selected;
    m_selectedCount = row.selected ? m_selectedCount + 1 : m_selectedCount - 1;
    m_flipped.push_back(position);
}

void RowSelectionModel::reportFlips()
{
    // A row flipped twice (put back, then set again) did not change. Neighbouring rows that
    // changed the same way make one range.
    QItemSelection selected;
    QItemSelection deselected;
    int first = -1;
    int last = -1;
    bool nowSelected = false;
    const auto reportRun = [&] {
        if (first >= 0) {
            (nowSelected ? selected : deselected)
                .select(model()->index(first, 0), model()->index(last, model()->columnCount() - 1));
        }
    };
    for (auto next = m_flipped.begin(); next != m_flipped.end();) {
        const int position = *next;
        auto end = next;
        while (end != m_flipped.end() && *end == position) {
            ++end;
        }
        const bool changed = (end - next) % 2 == 1;
        next = end;
        if (!changed) {
            continue;
        }
        const bool isSelected = m_table.at(static_cast<std::size_t>(position)).selected;
        if (first >= 0 && position == last + 1 && isSelected == nowSelected) {
            last = position;
            continue;
        }
        reportRun();
        first = last = position;
        nowSelected = isSelected;
    }
    reportRun();
    if (!selected.isEmpty() || !deselected.isEmpty()) {
        emit selectionChanged(selected, deselected);
    }
}

void RowSelectionModel::coverAllRows()
{
    // Qt's ranges are left alone after this: the selection itself lives in the flags.
    const QSignalBlocker blocker(this);
    const int rows = model()->rowCount();
    QItemSelection all;
    if (rows > 0) {
        all.select(model()->index(0, 0), model()->index(rows - 1, model()->columnCount() - 1));
    }
    QItemSelectionModel::select(all, ClearAndSelect);
}

}  // namespace quillane
