// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>

#include "review/row_search.h"

namespace quillane {

class CodePage;
class FindBar;
class RowTable;
class RowTableView;

// Goes from the list's current row to the next (or previous) row in display order that holds
// the find bar's text, that has findings, or that the merge changed, going round the ends of
// the list; a beep when there is none. The find bar says when the search went round, or found
// nothing.
class RowFinder {
public:
    RowFinder(const RowTable& table, const CodePage& codePage, RowTableView& list, FindBar& findBar);

    // The find bar's text; with none typed yet, the bar opens for it.
    void findText(SearchDirection direction);
    void goToFindings(SearchDirection direction);
    void goToChange(SearchDirection direction);
    // The first row with findings, from the top.
    void goToFirstFindings();

private:
    std::optional<std::size_t> currentRow() const;
    // Goes to the row found, if any; beeps when there is none.
    bool goTo(const std::optional<FoundRow>& found);

    const RowTable& m_table;
    const CodePage& m_codePage;
    RowTableView& m_list;
    FindBar& m_findBar;
};

}  // namespace quillane
