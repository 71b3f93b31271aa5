// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/problem_count_label.h"

#include <QAccessibleWidget>
#include <QMouseEvent>

#include "review/row_review.h"

namespace quillane {

namespace {

// What a screen reader is given for the count: its name "問題の数" and, as text, what it shows.
// Qt gives a label with a name of its own no text.
class CountAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit CountAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    // Qt finds the text methods only through this cast. The static_cast matters because the text
    // interface is the second base, so the plain object pointer would have the wrong address.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }

    using QAccessibleWidget::text;
    QString text(int startOffset, int endOffset) const override
    {
        // The end offset is exclusive: for "問題：12", offsets 3 and 5 become mid(3, 2) and give
        // "12".
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }

    // Read only: no selection, no cursor, nothing to scroll.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    // Read from the label on each call, so no copy can go stale. The cast holds because the
    // constructor takes only a QLabel.
    QString shown() const { return static_cast<const QLabel*>(object())->text(); }
};

QAccessibleInterface* countAccessible(const QString&, QObject* object)
{
    // Qt offers objects of other classes too; null leaves them to the other factories.
    auto* label = qobject_cast<ProblemCountLabel*>(object);
    return label ? new CountAccessible(label) : nullptr;
}

}  // namespace

ProblemCountLabel::ProblemCountLabel(QWidget* parent) : QLabel(parent)
{
    // Installed before the name is set, since that notification can already make Qt create the
    // label's accessible interface and keep it.
    QAccessible::installFactory(countAccessible);
    setObjectName(QStringLiteral("ProblemCount"));
    setAccessibleName(QStringLiteral("問題の数"));
    setToolTip(QStringLiteral("クリックすると最初の問題の行へ移動します"));
    setTextFormat(Qt::PlainText);
    setIndent(2);
    setCursor(Qt::PointingHandCursor);
    hide();
}

void ProblemCountLabel::showCount(std::size_t rows)
{
    const QString before = text();
    setText(QString::fromStdString(problemCountText(rows)));
    // Compared after setText so that an unchanged count is not announced again. The event reports
    // the whole old text as replaced from offset 0.
    if (text() != before) {
        QAccessibleTextUpdateEvent changed(this, 0, before, text());
        QAccessible::updateAccessibility(&changed);
    }
    setVisible(rows > 0);
}

void ProblemCountLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A pressed label still receives the release when the pointer has left it, so the position
    // test lets the user cancel by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

}  // namespace quillane
