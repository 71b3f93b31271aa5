// SPDX-License-Identifier: GPL-3.0-or-later
#include "alloc/allocation_loop.h"

#include <algorithm>
#include <exception>
#include <random>

#include "alloc/failing_allocation.h"
#include "platform/failure.h"

namespace quillane::test {

// Runs an operation again and again with a chosen allocation failing and turns each outcome into a
// FailedRun for the caller's check. Both loops go through runWithFailingAllocation, which arms the
// process-wide counter, runs the operation and disarms it, so runs must not nest or overlap.
// Preparation and checks run while the counter is disarmed, so their own allocations neither count
// nor fail.
FailedRun runWithFailingAllocation(std::size_t failing, const std::function<void()>& operation)
{
    std::optional<std::string> message;
    armAllocationFailure(failing);
    try {
        operation();
    } catch (const std::exception& caught) {
        disarmAllocationFailure();
        message = failureMessage(caught);
    } catch (...) {
        disarmAllocationFailure();
        message = "(an exception that is no std::exception)";
    }
    // After a catch this is the second disarm. It returns the same number, since nothing is
    // counted while disarmed.
    const std::size_t allocations = disarmAllocationFailure();
    // The counter stopped at the catch: what a failure message itself costs is not counted.
    return {
        .reached = failing != 0 && allocations >= failing, .message = message, .allocations = allocations};
}

testing::AssertionResult failedWithTheMemoryMessage(const FailedRun& run)
{
    if (!run.message) {
        return testing::AssertionFailure() << "done although an allocation failed";
    }
    if (*run.message != kOutOfMemoryMessage) {
        return testing::AssertionFailure() << "failed with \"" << *run.message << "\"";
    }
    return testing::AssertionSuccess();
}

std::size_t failEachAllocation(const std::function<void()>& prepare, const std::function<void()>& operation,
                               const std::function<void(const FailedRun&)>& check)
{
    std::size_t failing = 1;
    // An operation with three allocations meets the failure in runs 1 to 3. Run 4 does not reach
    // its number, which ends the loop, and 3 is returned.
    for (;; ++failing) {
        prepare();
        const FailedRun run = runWithFailingAllocation(failing, operation);
        if (!run.reached) {
            break;
        }
        SCOPED_TRACE("allocation " + std::to_string(failing) + " failing");
        check(run);
        if (testing::Test::HasFailure()) {
            break;  // one fault is enough to look at; the next runs would repeat it
        }
    }
    // How many ran, in the XML report (--gtest_output=xml).
    testing::Test::RecordProperty("failed_allocations", std::to_string(failing - 1));
    return failing - 1;
}

void failSampledAllocations(std::size_t samples, const std::function<void()>& prepare,
                            const std::function<void()>& operation,
                            const std::function<void(const FailedRun&)>& check)
{
    prepare();
    const std::size_t clean = runWithFailingAllocation(0, operation).allocations;
    testing::Test::RecordProperty("allocations", std::to_string(clean));
    std::mt19937_64 random(21);
    // Both bounds are included, so the clean run must have made at least one allocation for the
    // range to be valid.
    std::uniform_int_distribution<std::size_t> pick(1, clean);
    for (std::size_t run = 0; run < 32 + samples; ++run) {
        // Runs 0 to 31 fail allocations 1 to 32 and the rest are drawn at random: 150 samples make
        // 182 runs.
        const std::size_t failing = run < 32 ? run + 1 : pick(random);
        prepare();
        const FailedRun failed = runWithFailingAllocation(failing, operation);
        if (!failed.reached) {
            continue;  // this run made fewer allocations than the clean one
        }
        SCOPED_TRACE("allocation " + std::to_string(failing) + " failing");
        check(failed);
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

}  // namespace quillane::test
