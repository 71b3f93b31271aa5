// SPDX-License-Identifier: GPL-3.0-or-later
// The program's operator new and delete, replaced by versions that count and fail on demand.
// The C heap itself stays the sanitizers': these take their memory from malloc and friends.

#include "alloc/failing_allocation.h"

#include <unicode/uclean.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace quillane::test {

namespace {

// Replaces the global operator new and delete and supplies ICU's allocation functions, so that a
// test can make one chosen allocation fail. Each allocating path first asks allocationFails, which
// counts while armed, and only then takes memory from the C heap. Blocks from malloc, realloc and
// posix_memalign can all go to free, so every form of delete is the same call. The three atomics
// are shared by all threads, so only one armed run can be under way at a time.
std::atomic<bool> g_armed{false};
std::atomic<std::size_t> g_count{0};
// Allocations are numbered from 1, so 0 matches none of them.
std::atomic<std::size_t> g_failing{0};

}  // namespace

// Where a debugger stops to see who made the allocation that fails:
// `break quillane::test::allocationFailing`.
[[gnu::noinline]] void allocationFailing()
{
    // The empty asm counts as a side effect; without it the compiler could drop calls to this
    // function even though it is not inlined.
    asm volatile("");
}

namespace {

// Counts one allocation; true for the one that is to fail.
bool allocationFails()
{
    if (!g_armed.load(std::memory_order_relaxed)) {
        return false;
    }
    // fetch_add returns the old count, so the first allocation is number 1. Being atomic, it never
    // gives two threads the same number, and with 3 armed only the third allocation fails; the
    // fourth succeeds again.
    const std::size_t number = g_count.fetch_add(1) + 1;
    if (number != g_failing.load(std::memory_order_relaxed)) {
        return false;
    }
    allocationFailing();
    return true;
}

void* allocate(std::size_t size)
{
    // malloc may return null for a size of 0, which would look like a failure here, while operator
    // new must return a real pointer.
    return allocationFails() ? nullptr : std::malloc(size == 0 ? 1 : size);
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (allocationFails()) {
        return nullptr;
    }
    void* block = nullptr;
    const auto bytes = static_cast<std::size_t>(alignment);
    // posix_memalign takes no alignment below the size of a pointer. Alignments are powers of two,
    // so raising a smaller one still satisfies it: with 8-byte pointers, 4 becomes 8.
    return ::posix_memalign(&block, bytes < sizeof(void*) ? sizeof(void*) : bytes, size == 0 ? 1 : size) == 0
               ? block
               : nullptr;
}

void* allocateOrThrow(void* block)
{
    // Null means either the armed failure or a heap that is really exhausted; both become the same
    // exception.
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void* icuAllocate(const void*, std::size_t size)
{
    return allocationFails() ? nullptr : std::malloc(size);
}

void* icuReallocate(const void*, void* block, std::size_t size)
{
    // On a made failure the old block is left untouched and still belongs to the caller, as when
    // realloc itself fails.
    return allocationFails() ? nullptr : std::realloc(block, size);
}

void icuFree(const void*, void* block)
{
    std::free(block);
}

}  // namespace

void armAllocationFailure(std::size_t failing)
{
    g_count = 0;
    g_failing = failing;
    // Set last, once the count and the target for this run are in place.
    g_armed = true;
}

std::size_t disarmAllocationFailure()
{
    g_armed = false;
    // The count stays until the next arming, so disarming twice gives the same number.
    return g_count;
}

void countIcuAllocations()
{
    UErrorCode error = U_ZERO_ERROR;
    u_setMemoryFunctions(nullptr, icuAllocate, icuReallocate, icuFree, &error);
    if (U_FAILURE(error)) {
        std::fprintf(stderr, "ICU was used before its allocation functions could be set: %s\n",
                     u_errorName(error));
        // Going on would leave ICU's allocations uncounted, and the tests would pass over them
        // without a word.
        std::abort();
    }
}

}  // namespace quillane::test

using quillane::test::allocate;
using quillane::test::allocateAligned;
using quillane::test::allocateOrThrow;

void* operator new(std::size_t size)
{
    return allocateOrThrow(allocate(size));
}

void* operator new[](std::size_t size)
{
    return allocateOrThrow(allocate(size));
}

// The nothrow forms skip allocateOrThrow, since an exception leaving a noexcept function would end
// the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(allocateAligned(size, alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(allocateAligned(size, alignment));
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned(size, alignment);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

// Called when a constructor throws after a nothrow new has supplied the memory.
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(block);
}
