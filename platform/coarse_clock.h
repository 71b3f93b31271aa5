// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <time.h>

namespace quillane {

// The system's coarse monotonic clock in milliseconds. The window asks at every row of a long
// operation whether it is time to yield: this clock costs a fraction of the precise one, and
// its resolution of a few milliseconds is well below the interval between yields.
inline long long coarseMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace quillane
