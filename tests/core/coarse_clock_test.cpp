// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <chrono>

#include "platform/coarse_clock.h"

namespace quillane {
namespace {

long long preciseMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The coarse clock that paces the window's yields (every 16 ms) is the monotonic clock as it
// read at its last tick: never ahead of it, and right after a tick behind it by less than two
// ticks, which come a few milliseconds apart. Read for the time of several ticks, so that a
// tick that comes late does not count.
TEST(CoarseClock, ReadsAsTheMonotonicClockDidAtItsLastTick)
{
    timespec resolution{};
    ASSERT_EQ(clock_getres(CLOCK_MONOTONIC_COARSE, &resolution), 0);
    const long long tickMs = resolution.tv_sec * 1000 + (resolution.tv_nsec + 999'999) / 1'000'000;
    EXPECT_LE(tickMs, 10);

    const long long start = preciseMilliseconds();
    long long leastLag = tickMs * 100;
    for (long long now = start; now - start < 10 * tickMs; now = preciseMilliseconds()) {
        const long long coarse = coarseMilliseconds();
        const long long after = preciseMilliseconds();
        ASSERT_LE(coarse, after);
        leastLag = std::min(leastLag, now - coarse);
    }
    EXPECT_LT(leastLag, 2 * tickMs);
}

}  // namespace
}  // namespace quillane
