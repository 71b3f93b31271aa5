// SPDX-License-Identifier: GPL-3.0-or-later
#include "merge/merge_journal.h"

namespace quillane {

// The texts and statuses of the rows the merge reached (at the positions of the sorted rows),
// the previous texts the changes pushed out, then the added rows and the order.
void MergeJournal::undo(RowTable& table) noexcept
{
    for (std::size_t i = 0; i < m_statuses.size(); ++i) {
        Row& row = table.at(i);
        if (row.status == RowStatus::Replaced || row.status == RowStatus::Partial) {
            row.text = std::move(row.previous);
            row.previous.clear();
        }
        row.status = m_statuses[i].status;
        row.findings = m_statuses[i].findings;
    }
    for (PreviousText& kept : m_previousTexts) {
        table.at(kept.position).previous = std::move(kept.text);
    }
    table.removeRowsFrom(m_rowCount);
    table.undoSort(m_sources);
}

}  // namespace quillane
