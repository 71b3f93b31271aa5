#include "review/row_review.h"

#include <algorithm>

#include "platform/code_page.h"
#include "table/row_table.h"

namespace quillane {

bool isReviewed(const Row& row)
{
    return (row.status == RowStatus::Replaced || row.status == RowStatus::Partial) && !row.previous.empty();
}

std::vector<Finding> findingsOfRow(const Row& row, const CodePage& codePage)
{
    if (!isReviewed(row)) {
        return {};
    }
    return checkChangedText(codePage.toUtf8(row.previous), codePage.toUtf8(row.text));
}

std::size_t reviewRows(RowTable& table, const CodePage& codePage)
{
    std::size_t rows = 0;
    for (std::size_t i = 0; i < table.count(); ++i) {
        Row& row = table.at(i);
        row.findings = 0;
        for (const Finding& finding : findingsOfRow(row, codePage)) {
            row.findings |= checkBit(finding.check);
        }
        rows += row.findings != 0 ? 1 : 0;
    }
    return rows;
}

std::size_t rowsWithFindings(const RowTable& table)
{
    return static_cast<std::size_t>(std::count_if(table.rows().begin(), table.rows().end(),
                                                  [](const Row& row) { return row.findings != 0; }));
}

std::string problemCountText(std::size_t rows)
{
    return "問題：" + std::to_string(rows);
}

}  // namespace quillane
