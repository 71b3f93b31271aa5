// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

struct UCollator;

namespace quillane {

// The printable ASCII characters ranked by their primary collation weights, a letter and its
// capital alike, for a collator under which each of them is a unit of its own (see
// TextComparison::sortedOrder for what the ranks are good for). Under any other collator, and
// for every other byte, the rank is 0: not ranked.
class AsciiRanks {
public:
    AsciiRanks() = default;  // nothing ranked
    explicit AsciiRanks(const UCollator* collator);

    std::uint8_t rank(char c) const { return m_rank[static_cast<unsigned char>(c)]; }

    // How many leading bytes of `text` can be compared by rank: its leading run of ranked
    // characters less the last one, which a character that follows may combine with (all of
    // it when the whole text is ranked).
    std::size_t rankedPrefix(std::string_view text) const;

private:
    std::array<std::uint8_t, 256> m_rank{};
};

}  // namespace quillane
