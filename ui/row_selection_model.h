// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QItemSelectionModel>

#include <cstddef>
#include <vector>

namespace quillane {

class RowTable;

// The list's selection, kept in the rows' own selected flags, so that it moves with the rows
// through a sort and costs the same to show for one row or half a million scattered ones.
//
// Qt's own selection model keeps ranges and walks all of them for every cell it draws: half
// of a million rows selected here and there, put back after a sort, would be a quarter of a
// million ranges and seconds for each repaint. Here Qt's ranges hold one range over the whole
// table, and RowTableModel::flags calls a row selectable only while its flag is set. Qt counts
// an item as selected when a range holds it and it is selectable, so whatever reads the
// selection through Qt (the drawing, the mouse, the accessibility bus) reads the flags, one
// look-up a cell. Every change comes through select(), which sets the flags as Qt's commands
// mean, and reports exactly the rows that changed.
class RowSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    RowSelectionModel(QAbstractItemModel* model, RowTable& table, QObject* parent = nullptr);

    using QItemSelectionModel::select;
    // Selects whole rows; the columns of `selection` do not matter.
    void select(const QItemSelection& selection, SelectionFlags command) override;
    // The model was reset: the flags came with the new rows, the one range covers them again.
    void reset() override;

    std::size_t selectedRowCount() const { return m_selectedCount; }

private:
    // Unselects every selected row.
    void clearAll();
    // The rows were replaced or moved (a load, a merge, a sort): the selected rows are counted
    // again, and the latest selection stays where it is.
    void rowsRefreshed();
    // Flips the flag of the row at `position` and notes it in m_flipped.
    void flip(int position);
    // Reports the rows of m_flipped (sorted) that were flipped an odd number of times.
    void reportFlips();
    void coverAllRows();

    RowTable& m_table;
    std::size_t m_selectedCount = 0;
    // The rows the latest command flipped, in ascending order. Qt lets a later command with
    // Current replace the latest selection (a drag, a click with Shift), so those rows are
    // flipped back first.
    std::vector<int> m_currentFlips;
    // Every flip of the command being carried out; kept only to save allocating it again.
    std::vector<int> m_flipped;
};

}  // namespace quillane
