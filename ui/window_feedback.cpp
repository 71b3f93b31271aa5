// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_feedback.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <climits>

#include "platform/coarse_clock.h"
#include "ui/code_page_text.h"

namespace quillane {

WindowFeedback::WindowFeedback(QLabel& statusPanel, const CodePage& codePage, int yieldIntervalMs)
    : m_statusPanel(statusPanel), m_codePage(codePage), m_yieldIntervalMs(yieldIntervalMs)
{
}

void WindowFeedback::setStatus(std::string_view label, std::string_view item)
{
    m_label.assign(label);
    m_item.assign(item);
    m_statusPending = true;
}

void WindowFeedback::showProgress()
{
    if (m_progressBar) {
        m_progressBar->show();
    }
}

void WindowFeedback::hideProgress()
{
    if (m_progressBar) {
        m_progressBar->hide();
    }
}

void WindowFeedback::setProgressMaximum(long long maximum)
{
    m_maximum = std::max(0LL, maximum);
    applyProgress();
}

void WindowFeedback::resetProgress()
{
    m_position = 0;
    applyProgress();
}

void WindowFeedback::stepProgress()
{
    ++m_position;
}

void WindowFeedback::yield()
{
    if (!m_yielding) {
        return;
    }
    if (m_lastYieldMs >= 0 && coarseMilliseconds() - m_lastYieldMs < m_yieldIntervalMs) {
        return;
    }
    flush();
    // Input waits until the operation has ended: a click now must not start a command
    // that would change the table under the running one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_lastYieldMs = coarseMilliseconds();
}

void WindowFeedback::beep()
{
    QApplication::beep();
}

void WindowFeedback::flush()
{
    if (m_statusPending) {
        m_statusPanel.setText(QString::fromUtf8(m_label.data(), static_cast<qsizetype>(m_label.size())) +
                              toQString(m_codePage, m_item));
        m_statusPending = false;
    }
    applyProgress();
}

void WindowFeedback::showStatusLine(const QString& text)
{
    m_statusPanel.setText(text);
    m_statusPending = false;
}

void WindowFeedback::applyProgress()
{
    if (!m_progressBar) {
        return;
    }
    if (m_maximum == 0) {
        // A range of 0 to 0 would make the bar a busy indicator; the position is at the
        // maximum, which shows a full bar.
        m_progressBar->setRange(0, 1);
        m_progressBar->setValue(1);
        return;
    }
    // The bar counts in int: larger ranges are shown scaled down.
    const long long scale = m_maximum / INT_MAX + 1;
    m_progressBar->setRange(0, static_cast<int>(m_maximum / scale));
    m_progressBar->setValue(static_cast<int>(std::min(m_position, m_maximum) / scale));
}

}  // namespace quillane
