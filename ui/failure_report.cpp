// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/failure_report.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <iostream>

namespace quillane {

void showFailureBox(QWidget* parent, const QString& caption, const QString& text)
{
    // A null parent gives a box of its own; exec returns only once it is answered.
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void printFailure(const QString& text)
{
    // The text goes out as UTF-8, and endl flushes it at once.
    std::cerr << QCoreApplication::applicationName().toStdString() << ": " << text.toStdString() << std::endl;
}

}  // namespace quillane
