#pragma once

#include <cstddef>
#include <exception>
#include <string>

namespace quillane {

// The message of every failure for want of memory.
inline constexpr const char* kOutOfMemoryMessage = "メモリが足りません";

// Called before an allocation whose size the input decides. Throws
// Failure(kOutOfMemoryMessage) when `bytes` more would not fit in the memory the machine has
// left (available memory and swap) or in the address space the process may still take: asking
// for them would have the process killed by the system, losing the table, or fail at a worse
// moment. Memory the process has freed and may use again counts as left.
void ensureMemoryFor(std::size_t bytes);
// The same test without the failure: for room that is only taken ahead to save time.
bool memoryAllows(std::size_t bytes);

// The message a front end shows for an exception that ended an operation: running out of
// memory reads the same wherever it happened; any other exception gives its own text.
std::string failureMessage(const std::exception& caught);

}  // namespace quillane
