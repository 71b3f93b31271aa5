// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/command_runner.h"

#include <QWidget>

#include <exception>
#include <optional>
#include <utility>

#include "platform/failure.h"
#include "startup/malloc_tuning.h"
#include "ui/stoppable_feedback.h"

namespace quillane {

CommandRunner::CommandRunner(QWidget& window, StoppableFeedback& feedback, ReportFailure reportFailure)
    : m_window(window), m_feedback(feedback), m_reportFailure(std::move(reportFailure))
{
}

void CommandRunner::run(const std::function<void()>& command)
{
    // A yield inside the running command can deliver input that calls run again; it is kept as a
    // copy and returns at once.
    if (m_busy) {
        m_deferred.push_back(command);
        return;
    }
    std::optional<std::string> failure;
    m_busy = true;
    try {
        command();
    } catch (const std::exception& caught) {
        failure = failureMessage(caught);
    }
    // Clears a stop meant for this command, so that it cannot end the next one.
    m_feedback.requestStop(false);
    m_feedback.flush();
    m_busy = false;
    returnFreeMemory();

    if (failure) {
        m_reportFailure(*failure);
    }
    // What waited runs from the event loop, each command on its own, then the close.
    for (std::function<void()>& deferred : std::exchange(m_deferred, {})) {
        // With B and C waiting, both are posted; if C arrives while B yields, run defers it again
        // until B has ended.
        QMetaObject::invokeMethod(
            &m_window, [this, deferred] { run(deferred); }, Qt::QueuedConnection);
    }
    // Posted last, so it arrives after the deferred commands; if one is still running then, the
    // window's closeEvent sets the flag again.
    if (std::exchange(m_closePending, false)) {
        QMetaObject::invokeMethod(
            &m_window, [this] { m_window.close(); }, Qt::QueuedConnection);
    }
}

void CommandRunner::stopRunningCommand()
{
    // A stop requested while idle would stay set and hit the next command.
    if (m_busy) {
        m_feedback.requestStop(true);
    }
}

}  // namespace quillane
