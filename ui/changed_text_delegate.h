// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

namespace quillane {

// Draws the list's cells as the style draws them, and in a text cell whose row a merge changed
// marks the characters that the change brought or dropped (RowTableModel's
// kChangedCharactersRole): a tint behind them and a line under them, so that the mark does not
// rest on colour alone. Both come from the palette's highlight; in a selected row, whose
// background is the highlight, the tint is a shade of it that sets the selected text off more,
// not less. The text itself, its elision and its alignment stay the style's own.
class ChangedTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace quillane
