#include "ui/row_selection_model.h"

#include <QSignalBlocker>

#include <algorithm>

#include "table/row_table.h"

namespace quillane {

RowSelectionModel::RowSelectionModel(QAbstractItemModel* model, RowTable& table, QObject* parent)
    : QItemSelectionModel(model, parent), m_table(table)
{
    coverAllRows();
}

void RowSelectionModel::select(const QItemSelection& selection, SelectionFlags command)
{
    // Qt's meaning: Clear empties the selection; without Current the latest selection is kept
    // as it is; with Current (and a change) the latest selection is replaced by this one.
    if (command == NoUpdate)
        return;
    const bool changes = command & (Select | Deselect | Toggle);
    std::vector<std::size_t> flipped;
    if (command & Clear) {
        m_currentFlips.clear();
        for (std::size_t position = 0; position < m_table.count(); ++position)
            if (m_table.at(position).selected)
                flip(position, flipped);
    } else if (!(command & Current)) {
        m_currentFlips.clear();
    } else if (changes) {
        for (std::size_t position : m_currentFlips)
            flip(position, flipped);
        m_currentFlips.clear();
    }
    if (changes) {
        for (const QItemSelectionRange& range : selection) {
            if (!range.isValid())
                continue;
            const std::size_t end = std::min(static_cast<std::size_t>(range.bottom()) + 1, m_table.count());
            for (std::size_t position = static_cast<std::size_t>(range.top()); position < end; ++position) {
                const bool selected = m_table.at(position).selected;
                const bool wanted = (command & Deselect) ? false : (command & Toggle) ? !selected : true;
                if (selected != wanted) {
                    flip(position, flipped);
                    m_currentFlips.push_back(position);
                }
            }
        }
    }
    reportChanges(flipped);
}

void RowSelectionModel::reset()
{
    m_currentFlips.clear();
    clearCurrentIndex();
    coverAllRows();
}

void RowSelectionModel::flip(std::size_t position, std::vector<std::size_t>& flipped)
{
    Row& row = m_table.at(position);
    row.selected = !row.selected;
    flipped.push_back(position);
}

void RowSelectionModel::reportChanges(std::vector<std::size_t>& flipped)
{
    // A row flipped twice (put back, then set again) did not change.
    std::sort(flipped.begin(), flipped.end());
    std::vector<std::size_t> changed;
    for (auto next = flipped.begin(); next != flipped.end();) {
        const auto end = std::upper_bound(next, flipped.end(), *next);
        if ((end - next) % 2 == 1)
            changed.push_back(*next);
        next = end;
    }
    // Neighbouring rows that changed the same way make one range.
    QItemSelection selected;
    QItemSelection deselected;
    const int lastColumn = model()->columnCount() - 1;
    for (std::size_t first = 0; first < changed.size();) {
        const bool nowSelected = m_table.at(changed[first]).selected;
        std::size_t last = first;
        while (last + 1 < changed.size() && changed[last + 1] == changed[last] + 1 &&
               m_table.at(changed[last + 1]).selected == nowSelected)
            ++last;
        (nowSelected ? selected : deselected)
            .select(model()->index(static_cast<int>(changed[first]), 0),
                    model()->index(static_cast<int>(changed[last]), lastColumn));
        first = last + 1;
    }
    if (!selected.isEmpty() || !deselected.isEmpty())
        emit selectionChanged(selected, deselected);
}

void RowSelectionModel::coverAllRows()
{
    // Qt's ranges are left alone after this: the selection itself lives in the flags.
    const QSignalBlocker blocker(this);
    const int rows = model()->rowCount();
    QItemSelection all;
    if (rows > 0)
        all.select(model()->index(0, 0), model()->index(rows - 1, model()->columnCount() - 1));
    QItemSelectionModel::select(all, ClearAndSelect);
}

}  // namespace quillane
