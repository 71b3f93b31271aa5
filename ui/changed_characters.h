// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "review/character_diff.h"

namespace quillane {

class CodePage;

// The character diffs of the rows being drawn, so that a repaint does not compare the same
// texts again. Each is kept under its row's position together with the shown bytes it was
// made from, and made again when those differ. At most kKeptRows rows are kept (then the
// store starts empty again): scrolling through a large table would otherwise keep a diff of
// every row it passed.
class ChangedCharacters {
public:
    static constexpr std::size_t kKeptRows = 1024;

    explicit ChangedCharacters(const CodePage& codePage) : m_codePage(codePage) {}

    // The diff of the previous and current text (shown bytes in the table code page) of the
    // row at `position`; none when they are too long to compare.
    const std::optional<CharacterDiff>& of(std::size_t position, std::string_view previous,
                                           std::string_view current);

    // Forgets every diff: the rows have moved or changed.
    void clear() { m_rows.clear(); }

private:
    struct KeptDiff {
        std::string previous;
        std::string current;
        std::optional<CharacterDiff> diff;
    };

    const CodePage& m_codePage;
    std::unordered_map<std::size_t, KeptDiff> m_rows;
};

}  // namespace quillane
