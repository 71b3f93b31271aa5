#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "review/text_checks.h"

namespace quillane {

class CodePage;
class RowTable;
struct Row;

// True for a row whose text a merge changed from a text it had: its status is "全置" or "部置"
// and its previous text is not empty. Only such rows are checked.
bool isReviewed(const Row& row);

// The findings of one row, its texts decoded from the table code page (so that a trail byte
// that is a backslash is no escape); none for a row that is not reviewed.
std::vector<Finding> findingsOfRow(const Row& row, const CodePage& codePage);

// Sets every row's findings after a merge: the failed checks of a reviewed row, none for the
// others. Returns the number of rows with findings.
std::size_t reviewRows(RowTable& table, const CodePage& codePage);

// The number of rows with findings.
std::size_t rowsWithFindings(const RowTable& table);

// What the front ends show for the number of rows with findings: "問題：N", in UTF-8.
std::string problemCountText(std::size_t rows);

}  // namespace quillane
