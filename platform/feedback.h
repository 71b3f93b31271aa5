// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace quillane {

// How long operations report to whoever runs them: the window's status bar, the command
// line's progress bar on stderr, or a recorder in the tests.
class Feedback {
public:
    virtual ~Feedback() = default;

    // Sets the status line to `label` (UTF-8) followed by `item`, bytes in the table code page
    // (usually an ID). Called once per row in long operations: implementations should keep it
    // cheap and convert only what they actually show.
    virtual void setStatus(std::string_view label, std::string_view item = {}) = 0;

    virtual void showProgress() = 0;
    virtual void hideProgress() = 0;
    virtual void setProgressMaximum(long long maximum) = 0;
    virtual long long progressMaximum() const = 0;
    virtual void resetProgress() = 0;  // position back to 0
    virtual void stepProgress() = 0;   // position one unit towards the maximum

    // Lets the front end handle what waits (repaints, progress); may be called once per row.
    virtual void yield() = 0;
    virtual void beep() = 0;
};

// Feedback that shows nothing, for callers without a display.
class SilentFeedback : public Feedback {
public:
    void setStatus(std::string_view, std::string_view) override {}
    void showProgress() override {}
    void hideProgress() override {}
    void setProgressMaximum(long long maximum) override { m_maximum = maximum; }
    long long progressMaximum() const override { return m_maximum; }
    void resetProgress() override {}
    void stepProgress() override {}
    void yield() override {}
    void beep() override {}

private:
    long long m_maximum = 100;
};

// Shows the progress indicator at 0 for a scope and hides it when the scope ends, however it
// ends: every operation that shows progress holds one.
class ProgressShown {
public:
    explicit ProgressShown(Feedback& feedback) : m_feedback(feedback)
    {
        m_feedback.showProgress();
        m_feedback.resetProgress();
    }
    ~ProgressShown() { m_feedback.hideProgress(); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

private:
    Feedback& m_feedback;
};

}  // namespace quillane
