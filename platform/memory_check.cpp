// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/memory_check.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/failure.h"

namespace quillane {

namespace {

// Smaller allocations are not worth a look at the system: running out on one of them is
// still caught as a std::bad_alloc.
constexpr std::size_t kSmallAllocation = std::size_t{16} << 20;
constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

// The "<name>: <n> kB" fields of /proc/meminfo that are asked for, in bytes.
std::optional<std::uint64_t> meminfoKilobytes(std::initializer_list<std::string_view> names)
{
    std::ifstream meminfo("/proc/meminfo");
    std::uint64_t total = 0;
    std::size_t found = 0;
    std::string name;
    std::uint64_t kilobytes = 0;
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        if (fields >> name >> kilobytes &&
            std::find(names.begin(), names.end(), std::string_view(name)) != names.end()) {
            total += kilobytes * 1024;
            ++found;
        }
    }
    return found == names.size() ? std::optional(total) : std::nullopt;
}

// What the machine can still give: the memory available without swapping (free memory and
// caches that can be dropped) and the free swap.
std::uint64_t machineMemoryLeft()
{
    if (const auto left = meminfoKilobytes({"MemAvailable:", "SwapFree:"})) {
        return *left;
    }
    struct sysinfo info {};
    if (::sysinfo(&info) != 0) {
        return kUnlimited;
    }
    return (std::uint64_t{info.freeram} + info.bufferram + info.freeswap) * info.mem_unit;
}

// What the limit on the process's address space still allows.
std::uint64_t addressSpaceLeft()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return kUnlimited;
    }
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    if (!(statm >> pages)) {
        return kUnlimited;
    }
    const std::uint64_t used = pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

}  // namespace

bool memoryAllows(std::size_t bytes)
{
    if (bytes < kSmallAllocation) {
        return true;
    }
    // Freed blocks are used again before the heap grows. Its top end is address space the
    // process holds already, but memory only once it is written.
    const struct mallinfo2 heap = ::mallinfo2();
    const std::uint64_t memoryLeft = machineMemoryLeft();
    const std::uint64_t spaceLeft = addressSpaceLeft();
    const std::uint64_t left =
        std::min(memoryLeft == kUnlimited ? kUnlimited : memoryLeft + heap.fordblks - heap.keepcost,
                 spaceLeft == kUnlimited ? kUnlimited : spaceLeft + heap.fordblks);
    return bytes <= left;
}

void ensureMemoryFor(std::size_t bytes)
{
    if (!memoryAllows(bytes)) {
        throw Failure(kOutOfMemoryMessage);
    }
}

}  // namespace quillane
