// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "table/row_table.h"

namespace quillane {

// What a merge changes in a table, kept so that a merge that fails, or is stopped, puts the
// table back exactly as it was: the order of the rows before the merge sorted them, the status
// and findings of every row it cleared, the previous text of every row whose text it changed,
// and the number of rows before it added any. Each record's room is made before the change it
// records, so that undoing never allocates and cannot fail.
//
// A row whose text the merge changed is one it marked "全置" or "部置" after clearing its status:
// its text before is its previous text now. So only the previous texts that a change pushes out
// need keeping, and a first merge after a load, whose rows have none, keeps none.
class MergeJournal {
public:
    // Remembers the table's row count, the rows a failed merge keeps.
    explicit MergeJournal(const RowTable& table) noexcept : m_rowCount(table.count()) {}

    // Room for the status of every row, made before the merge changes anything.
    void reserveStatuses() { m_statuses.reserve(m_rowCount); }
    // Room for the previous texts of `rows` rows whose text may change.
    void reservePreviousTexts(std::size_t rows) { m_previousTexts.reserve(rows); }

    // The order the merge's sort came from.
    void keepOrder(RowTable::Sources sources) noexcept { m_sources = std::move(sources); }

    // Clears the status and findings of the next row, the rows taken in order from the first.
    void clearStatus(Row& row) noexcept
    {
        m_statuses.push_back({row.status, row.findings});
        row.status = RowStatus::None;
        row.findings = 0;
    }

    // Gives the row at `position`, whose status was cleared, a new text and `status` ("全置" or
    // "部置"); its current text becomes its previous text, and the previous text it had is kept
    // here. Only moves strings.
    void replaceText(std::size_t position, Row& row, std::string text, RowStatus status) noexcept
    {
        if (!row.previous.empty()) {
            m_previousTexts.push_back({position, std::move(row.previous)});
        }
        row.previous = std::move(row.text);
        row.text = std::move(text);
        row.status = status;
    }

    // Puts the table back as it was before the merge began, at a cost in proportion to what
    // the merge did. Only once no other thread reads the rows.
    void undo(RowTable& table) noexcept;

private:
    struct Status {
        RowStatus status;
        std::uint8_t findings;
    };
    struct PreviousText {
        std::size_t position;
        std::string text;
    };

    std::size_t m_rowCount;
    RowTable::Sources m_sources;
    std::vector<Status> m_statuses;             // by position, from the first row
    std::vector<PreviousText> m_previousTexts;  // only those that were not empty
};

}  // namespace quillane
