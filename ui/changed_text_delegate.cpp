// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/changed_text_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <vector>

#include "review/character_diff.h"
#include "ui/row_table_model.h"

namespace quillane {

namespace {

// Where the style draws a cell's one line of text, and where each of its characters starts.
// The style lays the text out in the text rectangle less a margin on each side; a line too long
// for it is elided on the right (the list's elide mode), with the characters before the
// ellipsis where they would be without it.
class ShownLine {
public:
    ShownLine(const QStyleOptionViewItem& cell, const QStyle& style) : m_layout(cell.text, cell.font)
    {
        const int margin = style.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1;
        m_rect = style.subElementRect(QStyle::SE_ItemViewItemText, &cell, cell.widget)
                     .adjusted(margin, 0, -margin, 0);
        QTextOption option;
        option.setWrapMode(QTextOption::ManualWrap);
        option.setTextDirection(cell.direction);
        option.setAlignment(QStyle::visualAlignment(cell.direction, cell.displayAlignment));
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        m_line = m_layout.createLine();
        m_line.setLineWidth(m_rect.width());
        m_layout.endLayout();
        m_origin = QStyle::alignedRect(cell.direction, cell.displayAlignment,
                                       m_layout.boundingRect().size().toSize(), m_rect)
                       .topLeft();

        m_shownLength = cell.text.size();
        m_end = m_line.naturalTextWidth();
        if (m_line.naturalTextWidth() > m_rect.width()) {
            const QString elided = cell.fontMetrics.elidedText(cell.text, cell.textElideMode, m_rect.width());
            const auto shown =
                std::mismatch(elided.begin(), elided.end(), cell.text.begin(), cell.text.end());
            m_shownLength = shown.first - elided.begin();
            m_end = m_line.cursorToX(static_cast<int>(m_shownLength)) +
                    cell.fontMetrics.horizontalAdvance(elided.sliced(m_shownLength));
        }
    }

    // The part of the line that shows the characters [begin, end): those hidden by the elision
    // are under the ellipsis.
    QRectF place(qsizetype begin, qsizetype end) const
    {
        const qreal left = m_line.cursorToX(static_cast<int>(std::min(begin, m_shownLength)));
        const qreal right = end <= m_shownLength ? m_line.cursorToX(static_cast<int>(end)) : m_end;
        return QRectF(m_origin.x() + left, m_origin.y() + m_line.y(), right - left, m_line.height());
    }

private:
    QTextLayout m_layout;
    QTextLine m_line;
    QRect m_rect;
    QPointF m_origin;
    qsizetype m_shownLength = 0;  // characters drawn before the ellipsis, all when none
    qreal m_end = 0;              // where the drawn line ends, the ellipsis included
};

void markSpans(QPainter& painter, const QStyleOptionViewItem& cell, const QStyle& style,
               const std::vector<CharacterSpan>& spans)
{
    const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : cell.state & QStyle::State_Active   ? QPalette::Active
                                                                             : QPalette::Inactive;
    // The line takes the colour of the text, which is readable on its background; the tint is
    // the highlight, see-through on a row's own background and, in a selected row, whose
    // background is the highlight, moved away from the text colour.
    const bool selected = cell.state & QStyle::State_Selected;
    const QColor highlight = cell.palette.color(group, QPalette::Highlight);
    const QColor underline = cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    QColor tint = highlight;
    if (selected) {
        tint = underline.lightness() > 127 ? highlight.darker(170) : highlight.lighter(170);
    } else {
        tint.setAlpha(112);
    }

    const ShownLine line(cell, style);
    const qreal thickness = std::max<qreal>(1, cell.fontMetrics.lineWidth());
    painter.save();
    painter.setClipRect(cell.rect);
    for (const CharacterSpan& span : spans) {
        const QRectF place = line.place(static_cast<qsizetype>(span.begin), static_cast<qsizetype>(span.end));
        painter.fillRect(place, tint);
        painter.fillRect(QRectF(place.left(), place.bottom() - thickness, place.width(), thickness),
                         underline);
    }
    painter.restore();
}

}  // namespace

void ChangedTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const auto spans = index.data(RowTableModel::kChangedCharactersRole).value<std::vector<CharacterSpan>>();
    if (spans.empty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QStyle& style = cell.widget != nullptr ? *cell.widget->style() : *QApplication::style();

    // The cell without its text first (background, selection, focus frame), then the marks,
    // then the text alone over them: the style fills nothing behind it a second time.
    QStyleOptionViewItem background = cell;
    background.text.clear();
    style.drawControl(QStyle::CE_ItemViewItem, &background, painter, cell.widget);

    markSpans(*painter, cell, style, spans);

    QStyleOptionViewItem text = cell;
    text.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    text.backgroundBrush = Qt::NoBrush;
    text.palette.setBrush(QPalette::Highlight, Qt::transparent);
    style.drawControl(QStyle::CE_ItemViewItem, &text, painter, cell.widget);
}

}  // namespace quillane
