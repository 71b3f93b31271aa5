// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/malloc_tuning.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace quillane {

namespace {

constexpr std::size_t kMegabyte = std::size_t{1} << 20;
// Room for merging tables of a million rows, whose blocks stay within it. (The library takes
// its sizes as int.)
constexpr int kHeapRoom = 1 << 30;
constexpr std::uintptr_t kHugePage = 2 * kMegabyte;
constexpr int kDefaultTopPad = 128 * 1024;

}  // namespace

void tuneMalloc()
{
    if (const char* tunables = std::getenv("GLIBC_TUNABLES");
        tunables != nullptr && std::string_view(tunables).find("glibc.malloc.") != std::string_view::npos) {
        return;
    }
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_MAX, 0);              // no block is mapped on its own
    mallopt(M_TRIM_THRESHOLD, INT_MAX);  // above the room, which is never handed back

    // One small allocation that the heap's top cannot serve makes the library extend the heap
    // by it plus the padding. When the heap could not be extended in place, nothing is marked.
    void* const before = ::sbrk(0);
    mallopt(M_TOP_PAD, kHeapRoom);
    void* volatile probe = std::malloc(kMegabyte);  // volatile: the pair must not be optimised away
    mallopt(M_TOP_PAD, kDefaultTopPad);
    void* const after = ::sbrk(0);
    std::free(probe);
    if (before == reinterpret_cast<void*>(-1) || after == reinterpret_cast<void*>(-1)) {
        return;
    }
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(before) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(after);
    if (end > from) {
        ::madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
    }
}

void returnFreeMemory()
{
    malloc_trim(0);
}

}  // namespace quillane
