// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/failure.h"

namespace quillane {

// The longest single text (a line, an ID, a text, in bytes or UTF-16 units) the program takes:
// the converters, the comparison and the window count lengths in 32 bits. A longer one is a
// failure, never a text cut short or emptied that would then be saved.
inline constexpr std::size_t kLongestText = std::numeric_limits<std::int32_t>::max();

inline void ensureTextLength(std::size_t length)
{
    if (length > kLongestText) {
        throw Failure("2 GiB を超えるテキストは扱えません");
    }
}

}  // namespace quillane
