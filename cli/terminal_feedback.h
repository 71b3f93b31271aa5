// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/feedback.h"

namespace quillane {

class CodePage;

// Feedback for the command line: remembers the last status line, and when stderr is a
// terminal draws the status and a progress bar there, at most ten times a second.
class TerminalFeedback : public Feedback {
public:
    explicit TerminalFeedback(const CodePage& codePage);
    ~TerminalFeedback() override;

    // The last status line, in UTF-8.
    std::string status() const;

    void setStatus(std::string_view label, std::string_view item) override;
    void showProgress() override;
    void hideProgress() override;
    void setProgressMaximum(long long maximum) override { m_maximum = maximum; }
    long long progressMaximum() const override { return m_maximum; }
    void resetProgress() override { m_position = 0; }
    void stepProgress() override { ++m_position; }
    void yield() override;
    void beep() override {}

private:
    void draw();
    void clearLine();

    const CodePage& m_codePage;
    bool m_isTerminal;
    bool m_progressVisible = false;
    bool m_drawn = false;
    std::string m_label;
    std::string m_item;
    long long m_maximum = 100;
    long long m_position = 0;
    unsigned long m_yields = 0;
    std::chrono::steady_clock::time_point m_nextDraw;
};

// The text as the progress line shows it: each control character (C0, DEL and C1), which a
// terminal would act on instead of showing, becomes "?". IDs can hold any byte.
std::string terminalText(std::string_view utf8);

}  // namespace quillane
