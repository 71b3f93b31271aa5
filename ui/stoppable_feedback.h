// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/window_feedback.h"

namespace quillane {

// The window's feedback, through which a running operation can be ended from outside: once a
// stop is requested, the operation's next yield ends it with a failure, after the window has
// handled what waited. The program asks for it when it is told to end (a termination signal),
// so that a long load or merge does not hold the exit up.
class StoppableFeedback : public WindowFeedback {
public:
    using WindowFeedback::WindowFeedback;

    // Ends the running operation at its next yield; false withdraws the request.
    void requestStop(bool stop) { m_stopRequested = stop; }

    void yield() override;

private:
    bool m_stopRequested = false;
};

}  // namespace quillane
