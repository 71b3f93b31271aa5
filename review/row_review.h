// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "review/text_checks.h"
#include "review/token_free_bytes.h"

namespace quillane {

class CodePage;
class Feedback;
class RowTable;
struct Row;

// True for a row whose text a merge changed from a text it had: its status is "全置" or "部置"
// and its previous text is not empty. Only such rows are checked.
bool isReviewed(const Row& row);

// Checks rows in the table code page, on decoded texts (so that a trail byte that is a
// backslash is no escape). Decoding costs more than the checks, and most texts hold nothing a
// check looks at: such a text, told from its bytes, is checked as the empty text, which holds
// nothing either, without being decoded.
class RowReviewer {
public:
    explicit RowReviewer(const CodePage& codePage);

    // The findings of one row, in check order; none for a row that is not reviewed.
    std::vector<Finding> findingsOf(const Row& row) const;

private:
    const CodePage& m_codePage;
    TokenFreeBytes m_tokenFree;
    // The decoded texts of the row being checked, kept from row to row for their room.
    mutable std::string m_previousUtf8;
    mutable std::string m_textUtf8;
};

// The findings of one row, as RowReviewer gives them.
std::vector<Finding> findingsOfRow(const Row& row, const CodePage& codePage);

// Takes each row that has findings, with its findings, in display order.
using FindingsSink = std::function<void(const Row& row, const std::vector<Finding>& findings)>;

// Sets every row's findings after a merge: the failed checks of a reviewed row, none for the
// others; hands each row with findings to `sink` when there is one. Returns the number of rows
// with findings. A change of the rows as a whole, in the table's update bracket; shows progress
// and yields at every row, as the merge does.
std::size_t reviewRows(RowTable& table, const CodePage& codePage, Feedback& feedback,
                       const FindingsSink& sink = {});

// The number of rows with findings.
std::size_t rowsWithFindings(const RowTable& table);

// What the front ends show for the number of rows with findings: "問題：N", in UTF-8.
std::string problemCountText(std::size_t rows);

}  // namespace quillane
