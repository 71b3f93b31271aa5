// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/find_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

namespace quillane {

FindBar::FindBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FindBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);

    auto* caption = new QLabel(QStringLiteral("検索："), this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("FindText"));
    m_text->setAccessibleName(QStringLiteral("検索する文字列"));
    caption->setBuddy(m_text);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("FindMessage"));
    // Markup characters in a message show as they are.
    m_message->setTextFormat(Qt::PlainText);
    auto* closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("FindClose"));
    closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeButton->setToolTip(QStringLiteral("閉じる"));
    closeButton->setAccessibleName(QStringLiteral("検索バーを閉じる"));
    closeButton->setAutoRaise(true);

    layout->addWidget(caption);
    // The text and the message have equal stretch, so they share the width that the caption and
    // button leave.
    layout->addWidget(m_text, 1);
    layout->addWidget(m_message, 1);
    layout->addWidget(closeButton);

    // Enter only emits the signal; the window runs the search as a command.
    connect(m_text, &QLineEdit::returnPressed, this, &FindBar::nextRequested);
    connect(closeButton, &QToolButton::clicked, this, &FindBar::dismiss);
    // Escape closes the bar wherever the focus is in the window, while the bar shows.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &FindBar::dismiss);
    // An explicit hide keeps the bar closed when its parent is shown; open() brings it up.
    hide();
}

void FindBar::open()
{
    // Shown before the focus is set, because a hidden widget cannot take it yet.
    show();
    m_text->setFocus();
    m_text->selectAll();
}

void FindBar::dismiss()
{
    // A call on a hidden bar does nothing, so closed(), on which the window moves the focus to the
    // list, is emitted only when the bar really goes away.
    if (isVisible()) {
        hide();
        emit closed();
    }
}

QString FindBar::text() const
{
    return m_text->text();
}

void FindBar::showMessage(const QString& message)
{
    // The message stays until the next call replaces it, even across closing and reopening.
    m_message->setText(message);
}

}  // namespace quillane
