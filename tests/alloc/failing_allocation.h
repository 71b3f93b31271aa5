// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace quillane::test {

// Every allocation of this program, by operator new in any of its forms or by ICU, is counted
// while the counter is armed, and the one armed to fail fails: operator new throws
// std::bad_alloc, its nothrow forms and ICU's allocation functions return null. The counter
// counts the allocations of every thread.

// Counts from the next allocation on, and makes allocation number `failing` (1 for the next
// one) fail; 0 makes none fail.
void armAllocationFailure(std::size_t failing);
// Stops counting; the number of allocations made since the counter was armed.
std::size_t disarmAllocationFailure();

// Called as the allocation that fails is made: a place for a debugger's breakpoint.
void allocationFailing();

// Hands ICU the counting allocation functions. Must come before any use of ICU.
void countIcuAllocations();

}  // namespace quillane::test
