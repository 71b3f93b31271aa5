// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/stoppable_feedback.h"

#include "platform/failure.h"

namespace quillane {

// Runs the base yield, then turns a pending stop request into one Failure, clearing it first.
void StoppableFeedback::yield()
{
    WindowFeedback::yield();
    if (m_stopRequested) {
        m_stopRequested = false;
        throw Failure("終了が求められたため、処理を中断しました");
    }
}

}  // namespace quillane
