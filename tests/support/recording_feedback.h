// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/feedback.h"

namespace quillane::test {

// Feedback that remembers what an operation reported, for the tests to check.
class RecordingFeedback : public Feedback {
public:
    void setStatus(std::string_view label, std::string_view item) override
    {
        status = std::string(label) + std::string(item);
        ++statusCalls;
    }
    void showProgress() override { progressVisible = true; }
    void hideProgress() override { progressVisible = false; }
    void setProgressMaximum(long long value) override { maximum = value; }
    long long progressMaximum() const override { return maximum; }
    void resetProgress() override { position = 0; }
    void stepProgress() override { ++position; }
    void yield() override { ++yields; }
    void beep() override { ++beeps; }

    std::string status;  // label and item bytes joined, as the last call set them
    int statusCalls = 0;
    bool progressVisible = false;
    long long maximum = 100;
    long long position = 0;
    int yields = 0;
    int beeps = 0;
};

}  // namespace quillane::test
