// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace quillane::test {

// How one run with a failing allocation ended.
struct FailedRun {
    bool reached = false;                // the allocation set to fail was made
    std::optional<std::string> message;  // the message of the failure that ended it; none when it succeeded
    std::size_t allocations = 0;         // how many allocations the run made
};

// Runs `operation` with its allocation number `failing` (from 1) made to fail, 0 for none,
// and reports how it ended: the message a front end shows for the exception that ended it.
FailedRun runWithFailingAllocation(std::size_t failing, const std::function<void()>& operation);

// Whether a run that met a failing allocation failed with the memory message.
testing::AssertionResult failedWithTheMemoryMessage(const FailedRun& run);

// Whether a run that met a failing allocation ended as each must: failed with the memory
// message and `state` as `before`, or done all the same (an allocation that only saves time
// may fail) and `state` as `done`, as a run without a failure leaves it.
template <typename State>
testing::AssertionResult endedAsItMust(const FailedRun& run, const State& state, const State& before,
                                       const State& done)
{
    if (!run.message) {
        if (state != done) {
            return testing::AssertionFailure()
                   << "done, but not as without a failure: " << testing::PrintToString(state);
        }
        return testing::AssertionSuccess();
    }
    if (testing::AssertionResult failed = failedWithTheMemoryMessage(run); !failed) {
        return failed;
    }
    if (state != before) {
        return testing::AssertionFailure() << "failed, but not as before: " << testing::PrintToString(state);
    }
    return testing::AssertionSuccess();
}

// Runs `prepare` and then `operation` with the first allocation of `operation` failing, then
// the second, and so on until a run makes fewer allocations than the one set to fail; after
// every run that met the failure, `check` gets it. Returns the number of runs that met it.
std::size_t failEachAllocation(const std::function<void()>& prepare, const std::function<void()>& operation,
                               const std::function<void(const FailedRun&)>& check);

// The same for operations whose allocations come in an order that varies from run to run (two
// threads): `samples` runs, each failing an allocation chosen at random (with a fixed seed)
// among as many as a clean run makes, plus the first 32.
void failSampledAllocations(std::size_t samples, const std::function<void()>& prepare,
                            const std::function<void()>& operation,
                            const std::function<void(const FailedRun&)>& check);

}  // namespace quillane::test
