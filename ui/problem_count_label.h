// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

#include <cstddef>

namespace quillane {

// "問題：N", the number of rows with findings, in the status bar's last panel: shown only while
// there are some. A click on it asks to go to the first of them.
class ProblemCountLabel : public QLabel {
    Q_OBJECT
public:
    explicit ProblemCountLabel(QWidget* parent);

    // The count after a command; hidden when it is 0.
    void showCount(std::size_t rows);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace quillane
