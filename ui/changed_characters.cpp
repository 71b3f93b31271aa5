// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/changed_characters.h"

#include "platform/code_page.h"

namespace quillane {

// The reference points into the store, so use it before the next call, which may remake the diff
// or empty the store.
const std::optional<CharacterDiff>& ChangedCharacters::of(std::size_t position, std::string_view previous,
                                                          std::string_view current)
{
    const auto kept = m_rows.find(position);
    if (kept != m_rows.end() && kept->second.previous == previous && kept->second.current == current) {
        return kept->second.diff;
    }
    // Only a new row can empty the store: the 1025th does, while remaking a kept row reuses its
    // place.
    if (kept == m_rows.end() && m_rows.size() >= kKeptRows) {
        m_rows.clear();
    }
    KeptDiff& made = m_rows[position];
    made.previous.assign(previous);
    made.current.assign(current);
    made.diff = diffCharacters(m_codePage.decode(previous), m_codePage.decode(current));
    return made.diff;
}

}  // namespace quillane
