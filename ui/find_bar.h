// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QLineEdit;

namespace quillane {

// The find bar at the bottom of the window, above the status bar: the text to look for and
// what the latest search found out ("見つかりません", or that it went round the end of the
// list). Enter asks for the next row; Escape closes the bar. The text stays when the bar is
// closed, for the search to be repeated.
class FindBar : public QFrame {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent);

    // Shows the bar with its text selected, ready to be typed over.
    void open();
    void dismiss();
    QString text() const;
    // What the latest search found out; empty when it simply found a row.
    void showMessage(const QString& message);

signals:
    void nextRequested();
    void closed();

private:
    QLineEdit* m_text = nullptr;
    QLabel* m_message = nullptr;
};

}  // namespace quillane
