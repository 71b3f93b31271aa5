// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTableView>

namespace quillane {

class RowSelectionModel;
class RowTable;
class RowTableModel;

// The list of a RowTableModel: a table view whose selection is whole rows, kept by a
// RowSelectionModel. That model has the unselected rows called not selectable, and Qt's view
// leaves rows that are not selectable out of what a mouse or the keys select: here they are
// let in.
class RowTableView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

    // Shows the rows of `model`, whose rows are those of `table`, with a RowSelectionModel and
    // the characters that a merge changed marked in the text cells (ChangedTextDelegate).
    RowSelectionModel& showRows(RowTableModel& model, RowTable& table);

    // The headers get a selection model of their own, which stays empty (see the .cpp).
    void setSelectionModel(QItemSelectionModel* selectionModel) override;

    // Goes to the row at `position` as a click on it does: that row alone is selected and
    // current (in the current column), and it is scrolled into view.
    void goToRow(int position);

protected:
    // Selects every row from the top corner of `rect` to its bottom corner.
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    // A drag goes on over unselected rows too.
    void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace quillane
