// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <utility>

#include "support/recording_feedback.h"

namespace quillane::test {

// Feedback that throws `fault` from an operation's Nth yield, as a termination signal (which
// ends an operation at its next yield) or a failure at that point would. Run with N = 1, 2, 3,
// ... until the operation gets through, an operation fails at each of its steps in turn.
class FailingFeedback : public RecordingFeedback {
public:
    FailingFeedback(int failingYield, std::exception_ptr fault)
        : m_failingYield(failingYield), m_fault(std::move(fault))
    {
    }

    void yield() override
    {
        if (++yields == m_failingYield) {
            std::rethrow_exception(m_fault);
        }
    }

private:
    int m_failingYield;
    std::exception_ptr m_fault;
};

}  // namespace quillane::test
