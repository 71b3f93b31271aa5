// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quillane {

// Where the run of bytes from `from` on whose values lie in [low, high] ends (high at most
// 0x7F), read eight bytes at a time: lines are mostly such runs.
inline std::size_t endOfByteRun(std::string_view bytes, std::size_t from, unsigned char low,
                                unsigned char high)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::size_t i = from;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        // A byte below `low`, or above `high`, sets its top bit in one of these. A borrow or carry
        // can only set a false flag in a byte after a true one, so the first flag is exact.
        const std::uint64_t below = (word - low * kOnes) & ~word & kHighBits;
        const std::uint64_t above = ((word + (0x7F - high) * kOnes) | word) & kHighBits;
        if (const std::uint64_t outside = below | above; outside != 0) {
            // In memory order: the first byte is the lowest on a little-endian machine.
            const std::uint64_t first =
                std::endian::native == std::endian::little ? outside : __builtin_bswap64(outside);
            return i + static_cast<std::size_t>(std::countr_zero(first)) / 8;
        }
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) >= low &&
           static_cast<unsigned char>(bytes[i]) <= high) {
        ++i;
    }
    return i;
}

}  // namespace quillane
