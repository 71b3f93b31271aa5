// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace quillane {

// The failure box: error icon, OK button, captioned with the program's name.
void showFailureBox(QWidget* parent, const QString& caption, const QString& text);

// The report where no box can be answered: "<program name>: <text>" on stderr.
void printFailure(const QString& text);

}  // namespace quillane
