// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/row_table_view.h"

#include <QHeaderView>

#include <algorithm>

#include "ui/changed_text_delegate.h"
#include "ui/row_selection_model.h"
#include "ui/row_table_model.h"

namespace quillane {

void RowTableView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    const QModelIndex top =
        indexAt(QPoint(std::min(rect.left(), rect.right()), std::min(rect.top(), rect.bottom())));
    const QModelIndex bottom =
        indexAt(QPoint(std::max(rect.left(), rect.right()), std::max(rect.top(), rect.bottom())));
    if (top.isValid() && bottom.isValid()) {
        selectionModel()->select(QItemSelection(top, bottom), command);
    }
}

RowSelectionModel& RowTableView::showRows(RowTableModel& model, RowTable& table)
{
    setModel(&model);
    setItemDelegate(new ChangedTextDelegate(this));
    delete selectionModel();  // the one setModel made
    auto* selection = new RowSelectionModel(&model, table, this);
    setSelectionModel(selection);
    return *selection;
}

void RowTableView::setSelectionModel(QItemSelectionModel* selectionModel)
{
    QTableView::setSelectionModel(selectionModel);
    // A header draws no selection here: the list selects rows, and its captions are not
    // highlighted. Qt's header still asks whether each column is selected at every repaint,
    // which with the one range over the table walks every row for every column: it asks an
    // empty selection instead.
    auto* empty = new QItemSelectionModel(model(), selectionModel);
    horizontalHeader()->setSelectionModel(empty);
    verticalHeader()->setSelectionModel(empty);
}

void RowTableView::goToRow(int position)
{
    const QModelIndex row = model()->index(position, std::max(currentIndex().column(), 0));
    selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(row);
}

void RowTableView::mouseMoveEvent(QMouseEvent* event)
{
    // Qt's view goes on with a drag only over a selectable row; nothing in the move reads
    // which rows are selected, so for its length every row is selectable.
    auto* rows = static_cast<RowTableModel*>(model());
    rows->setEveryRowSelectable(true);
    QTableView::mouseMoveEvent(event);
    rows->setEveryRowSelectable(false);
}

}  // namespace quillane
