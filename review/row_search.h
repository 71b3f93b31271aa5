// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "table/row_table.h"

namespace quillane {

class CodePage;

// A text the user looks for in the rows: it occurs in a row when the row's ID, current text or
// previous text holds it, letters "a" to "z" matching either case as the merge's pairs match
// them, and only where a character of the table code page starts (never from the trail byte
// of a double-byte character).
class TextSearch {
public:
    // `needle` is UTF-8; it is encoded into the table code page once. A needle with a
    // character the code page cannot hold occurs nowhere; an empty one occurs everywhere.
    TextSearch(std::string_view needle, const CodePage& codePage);

    bool occursIn(const Row& row) const;
    // `text` is bytes of the table code page.
    bool occursIn(std::string_view text) const;

private:
    // Whether the needle stands at `start` of `text`, from where a character starts: `boundary`,
    // a character start at or before `start`, is moved on to check that.
    bool standsAt(std::string_view text, std::size_t start, std::size_t& boundary) const;

    const CodePage& m_codePage;
    std::string m_needle;    // in the table code page, its letters in lower case
    std::string m_foldBits;  // 0x20 for each byte of m_needle that is a letter, else 0
    bool m_encodable = true;
    // The first and last bytes of m_needle and their fold bits, in every byte of a word.
    std::uint64_t m_firstBytes = 0;
    std::uint64_t m_firstFoldBits = 0;
    std::uint64_t m_lastBytes = 0;
    std::uint64_t m_lastFoldBits = 0;
};

// Whether the latest merge found something wrong with the row's new text.
inline bool hasFindings(const Row& row)
{
    return row.findings != 0;
}

// Whether the latest merge changed the row: "全置", "部置" or "追加".
inline bool isChangedByMerge(const Row& row)
{
    return row.status == RowStatus::Replaced || row.status == RowStatus::Partial ||
           row.status == RowStatus::Added;
}

enum class SearchDirection { Forward, Backward };

struct FoundRow {
    std::size_t position;
    // The walk went past the end of the table (past its top, backwards) to get there.
    bool wrapped;
};

// The first row after `from` in display order (or before it, backwards) for which `wanted`
// holds. Past the last row the walk goes on from the top (past the top, from the bottom) and
// ends with `from` itself. Without `from` (no current row) it starts at the top (the bottom,
// backwards) and never goes round. `from`, when given, is a row of the table.
template <typename Wanted>
std::optional<FoundRow> findRow(const RowTable& table, std::optional<std::size_t> from,
                                SearchDirection direction, Wanted wanted)
{
    const bool forward = direction == SearchDirection::Forward;
    // The rows above `split` and those from it down: forward the walk takes those below, then
    // goes round into those above; backward it takes those above, then those below, each
    // range from its bottom up.
    using Range = std::pair<std::size_t, std::size_t>;  // [first, second)
    const std::size_t count = table.count();
    const std::size_t split = from ? (forward ? *from + 1 : *from) : (forward ? 0 : count);
    const Range top{0, split};
    const Range bottom{split, count};
    const Range& before = forward ? bottom : top;
    const Range& after = forward ? top : bottom;
    const auto firstIn = [&](const Range& range) -> std::optional<std::size_t> {
        if (forward) {
            for (std::size_t position = range.first; position < range.second; ++position) {
                if (wanted(table.at(position))) {
                    return position;
                }
            }
        } else {
            for (std::size_t position = range.second; position > range.first;) {
                if (wanted(table.at(--position))) {
                    return position;
                }
            }
        }
        return std::nullopt;
    };
    if (const std::optional<std::size_t> position = firstIn(before)) {
        return FoundRow{*position, false};
    }
    if (const std::optional<std::size_t> position = firstIn(after)) {
        return FoundRow{*position, true};
    }
    return std::nullopt;
}

}  // namespace quillane
