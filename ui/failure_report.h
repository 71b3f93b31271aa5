#pragma once

#include <QString>

class QWidget;

namespace quillane {

// The text of the failure box: the failure's message, with a "." appended when its last
// character comes after "." (so "…ません" gets one and "I/O エラー (5)" does not).
QString failureReportText(const QString& message);

// The failure box: error icon, OK button, captioned with the program's name.
void showFailureBox(QWidget* parent, const QString& caption, const QString& text);

// The report where no box can be answered: "<program name>: <text>" on stderr.
void printFailure(const QString& text);

}  // namespace quillane
