// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace quillane {

// Called before an allocation whose size the input decides. Throws
// Failure(kOutOfMemoryMessage) when `bytes` more would not fit in the memory the machine has
// left (available memory and swap) or in the address space the process may still take: asking
// for them would have the process killed by the system, losing the table, or fail at a worse
// moment. Memory the process has freed and may use again counts as left.
void ensureMemoryFor(std::size_t bytes);
// The same test without the failure: for room that is only taken ahead to save time.
bool memoryAllows(std::size_t bytes);

}  // namespace quillane
