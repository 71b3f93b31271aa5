// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace quillane {

class StoppableFeedback;

// Runs the window's commands, one at a time. A long operation lets the window handle input
// while it yields; a command that comes then waits until the running one has ended, and so
// does a close of the window, so that nothing changes the table under a running operation and
// the exit backup holds its result. After each command, what it reported is shown, the failure
// it ended with is reported, and the memory it freed goes back to the system.
class CommandRunner {
public:
    using ReportFailure = std::function<void(const std::string& message)>;

    CommandRunner(QWidget& window, StoppableFeedback& feedback, ReportFailure reportFailure);

    // Whether a command is running.
    bool busy() const { return m_busy; }

    // Runs `command` now, or once the running command has ended.
    void run(const std::function<void()>& command);
    // A close that came while a command runs: the window closes once the command has ended.
    void closeWhenDone() { m_closePending = true; }
    // Ends the running command, if any, at its next yield.
    void stopRunningCommand();

private:
    QWidget& m_window;
    StoppableFeedback& m_feedback;
    ReportFailure m_reportFailure;
    bool m_busy = false;
    bool m_closePending = false;
    std::vector<std::function<void()>> m_deferred;
};

}  // namespace quillane
