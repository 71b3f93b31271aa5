// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>

#include "platform/feedback.h"

class QLabel;
class QProgressBar;

namespace quillane {

class CodePage;

// The feedback of long operations, bound to the window: the status line is panel 0 of the
// status bar, the progress indicator is the window's progress bar. An operation may report and yield once per
// row; the window only repaints at most once per yield interval, and the status text and the
// progress position are applied then, so that a million rows are not slowed by drawing.
class WindowFeedback : public Feedback {
public:
    WindowFeedback(QLabel& statusPanel, const CodePage& codePage, int yieldIntervalMs);

    // The progress bar exists from the end of the window's creation on.
    void setProgressBar(QProgressBar* progressBar) { m_progressBar = progressBar; }

    void setStatus(std::string_view label, std::string_view item) override;
    void showProgress() override;
    void hideProgress() override;
    void setProgressMaximum(long long maximum) override;
    long long progressMaximum() const override { return m_maximum; }
    void resetProgress() override;
    void stepProgress() override;
    void yield() override;
    void beep() override;

    // Shows what was reported since the last yield.
    void flush();
    // Sets the status line at once (the window's own messages, outside operations).
    void showStatusLine(const QString& text);
    // Once the window is going away nothing waits to be drawn: yielding handles no events.
    void stopYielding() { m_yielding = false; }

private:
    void applyProgress();

    QLabel& m_statusPanel;
    QProgressBar* m_progressBar = nullptr;
    const CodePage& m_codePage;
    const int m_yieldIntervalMs;
    bool m_yielding = true;

    std::string m_label;
    std::string m_item;
    bool m_statusPending = false;
    long long m_maximum = 100;
    long long m_position = 0;
    long long m_lastYieldMs = -1;  // on the coarse clock; -1 before the first yield
};

}  // namespace quillane
