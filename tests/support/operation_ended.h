// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include "support/recording_feedback.h"
#include "table/row_table.h"

namespace quillane::test {

// Whether a long operation on `table` has ended as every one must, done or failed: the
// progress indicator hidden, the batched update closed, and `beeps` beeps heard.
inline testing::AssertionResult operationEnded(const RecordingFeedback& feedback, const RowTable& table,
                                               int beeps)
{
    if (feedback.progressVisible) {
        return testing::AssertionFailure() << "the progress indicator is still shown";
    }
    if (table.isUpdating()) {
        return testing::AssertionFailure() << "the batched update is still open";
    }
    if (feedback.beeps != beeps) {
        return testing::AssertionFailure() << feedback.beeps << " beeps, not " << beeps;
    }
    return testing::AssertionSuccess();
}

}  // namespace quillane::test
