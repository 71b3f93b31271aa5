// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/icu_allocation.h"

#include <unicode/uclean.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace quillane {

namespace {

// `report` is the context pointer ICU hands back to each memory function. _exit skips exit
// handlers and stream flushing, which might allocate again.
[[noreturn]] void endForWantOfMemory(const void* report)
{
    const auto* text = static_cast<const char*>(report);
    // Written with a system call: the heap is what failed.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
    ::_exit(1);
}

void* allocate(const void* report, std::size_t size)
{
    void* block = std::malloc(size);
    // malloc may return null for a size of 0 without having failed.
    if (block == nullptr && size != 0) {
        endForWantOfMemory(report);
    }
    return block;
}

void* reallocate(const void* report, void* block, std::size_t size)
{
    void* moved = std::realloc(block, size);
    // As in allocate, null for a size of 0 is no failure. After a real failure the old block is
    // still allocated, but the process ends here anyway.
    if (moved == nullptr && size != 0) {
        endForWantOfMemory(report);
    }
    return moved;
}

void release(const void*, void* block)
{
    std::free(block);
}

}  // namespace

void endProcessWhenIcuRunsOutOfMemory(const char* report)
{
    UErrorCode error = U_ZERO_ERROR;
    u_setMemoryFunctions(report, allocate, reallocate, release, &error);
}

}  // namespace quillane
