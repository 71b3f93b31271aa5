// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/exported_rows.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/text_comparison.h"
#include "table/row_table.h"

namespace quillane {

namespace {

// Unchanged is the negation of this, so each row falls under exactly one of Changed and Unchanged.
bool isChanged(RowStatus status)
{
    return status == RowStatus::Replaced || status == RowStatus::Partial || status == RowStatus::Added;
}

bool isChosen(const Row& row, RowChoice choice)
{
    switch (choice) {
        case RowChoice::All:
            return true;
        case RowChoice::Changed:
            return isChanged(row.status);
        case RowChoice::Unchanged:
            return !isChanged(row.status);
    }
    return true;
}

}  // namespace

ExportedRows chooseExportedRows(const RowTable& table, RowChoice choice, const TextComparison& comparison)
{
    ExportedRows exported;
    for (const Row& row : table.rows()) {
        if (isChosen(row, choice)) {
            // The result points into the table, so it holds only while the table keeps its rows in
            // place.
            exported.rows.push_back(&row);
        }
    }
    // The rows in the order of their folded IDs' hashes: rows with equal IDs end up side by
    // side, in table order, and only rows of one hash need their folded IDs compared.
    struct HashedRow {
        std::size_t hash;
        std::uint32_t position;
        // Compares the hash first, then the position. The position settles ties, since std::sort
        // alone would not keep equal hashes in table order.
        auto operator<=>(const HashedRow&) const = default;
    };
    std::vector<HashedRow> hashed(exported.rows.size());
    std::string key;
    for (std::size_t i = 0; i < hashed.size(); ++i) {
        key.clear();
        comparison.appendFoldKey(exported.rows[i]->id, key);
        hashed[i] = {std::hash<std::string>{}(key), static_cast<std::uint32_t>(i)};
    }
    std::sort(hashed.begin(), hashed.end());
    // Indexed by position in exported.rows, not by sorted order, so that the last pass can keep
    // display order.
    std::vector<bool> repeated(hashed.size(), false);
    std::vector<std::string> firstKeys;  // of the rows of one hash that no earlier row repeats
    // Each pass takes one run of equal hashes: for 5, 5, 9 it covers 0 to 2, then 2 to 3.
    for (std::size_t from = 0; from < hashed.size();) {
        std::size_t end = from + 1;
        while (end < hashed.size() && hashed[end].hash == hashed[from].hash) {
            ++end;
        }
        firstKeys.clear();
        // A run of one row is skipped without folding its ID again. In longer runs the keys
        // decide, since different IDs can share a hash.
        for (std::size_t i = from; end - from > 1 && i < end; ++i) {
            std::string rowKey = comparison.foldKey(exported.rows[hashed[i].position]->id);
            if (std::find(firstKeys.begin(), firstKeys.end(), rowKey) != firstKeys.end()) {
                repeated[hashed[i].position] = true;
            } else {
                firstKeys.push_back(std::move(rowKey));
            }
        }
        from = end;
    }
    std::size_t kept = 0;
    // Closes the gaps in place; kept never passes i, so no unread pointer is overwritten. With IDs
    // A, B, A, C the third row drops out, leaving kept at 3 and one duplicate.
    for (std::size_t i = 0; i < repeated.size(); ++i) {
        if (!repeated[i]) {
            exported.rows[kept++] = exported.rows[i];
        }
    }
    exported.duplicatesLeftOut = exported.rows.size() - kept;
    exported.rows.resize(kept);
    return exported;
}

std::string exportCountText(std::size_t rows)
{
    return "書出件数：" + std::to_string(rows);
}

std::string duplicateIdsLeftOutText(std::size_t rows)
{
    return "ID が前の行と重複する " + std::to_string(rows) + " 行は書き出していません";
}

}  // namespace quillane
