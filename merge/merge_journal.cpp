// SPDX-License-Identifier: GPL-3.0-or-later
#include "merge/merge_journal.h"

namespace quillane {

// Backwards from the merge's last change: the texts (at the positions of the sorted rows), the
// statuses, the added rows, then the order.
void MergeJournal::undo(RowTable& table) noexcept
{
    for (auto kept = m_previousTexts.rbegin(); kept != m_previousTexts.rend(); ++kept) {
        Row& row = table.at(kept->position);
        row.text = std::move(row.previous);
        row.previous = std::move(kept->text);
    }
    for (std::size_t i = 0; i < m_statuses.size(); ++i) {
        Row& row = table.at(i);
        row.status = m_statuses[i].status;
        row.findings = m_statuses[i].findings;
    }
    table.removeRowsFrom(m_rowCount);
    table.undoSort(m_sources);
}

}  // namespace quillane
