// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/row_review.h"

#include <algorithm>
#include <string_view>

#include "platform/code_page.h"
#include "platform/feedback.h"
#include "review/token_free_bytes.h"
#include "table/row_table.h"

namespace quillane {

// Checks rows whose text was changed against their previous text and records the outcome as bits
// in the row. One row goes through the filter here, then a byte-level shortcut, then decoding to
// UTF-8 and the comparison. The pass over a table reuses one reviewer and stores the bits that the
// later count reads, so that count is only as fresh as the last pass.
bool isReviewed(const Row& row)
{
    return (row.status == RowStatus::Replaced || row.status == RowStatus::Partial) && !row.previous.empty();
}

RowReviewer::RowReviewer(const CodePage& codePage) : m_codePage(codePage), m_tokenFree(codePage) {}

std::vector<Finding> RowReviewer::findingsOf(const Row& row) const
{
    if (!isReviewed(row)) {
        return {};
    }
    const bool previousFree = m_tokenFree.holdsNothingToCheck(row.previous);
    const bool textFree = m_tokenFree.holdsNothingToCheck(row.text);
    if (previousFree && textFree) {
        return {};
    }
    // A text with nothing to check is passed on as empty, which saves its conversion. The view
    // points into the buffer given, so the two texts, both alive during the call below, need a
    // buffer each; the next call overwrites them.
    const auto decoded = [this](std::string_view bytes, bool free, std::string& utf8) {
        utf8.clear();
        if (!free) {
            m_codePage.appendUtf8(bytes, utf8);
        }
        return std::string_view(utf8);
    };
    return checkChangedText(decoded(row.previous, previousFree, m_previousUtf8),
                            decoded(row.text, textFree, m_textUtf8));
}

std::vector<Finding> findingsOfRow(const Row& row, const CodePage& codePage)
{
    return RowReviewer(codePage).findingsOf(row);
}

std::size_t reviewRows(RowTable& table, const CodePage& codePage, Feedback& feedback,
                       const FindingsSink& sink)
{
    const RowReviewer reviewer(codePage);
    BatchedUpdate update(table);
    ProgressShown progress(feedback);
    feedback.setProgressMaximum(static_cast<long long>(table.count()));
    std::size_t rows = 0;
    for (std::size_t i = 0; i < table.count(); ++i) {
        feedback.yield();
        feedback.stepProgress();
        Row& row = table.at(i);
        // Cleared before the row is judged, so a row that no longer qualifies loses its old bits.
        row.findings = 0;
        const std::vector<Finding> findings = reviewer.findingsOf(row);
        if (findings.empty()) {
            continue;
        }
        // Several findings of one check set the same bit; the sink sees the bits complete.
        for (const Finding& finding : findings) {
            row.findings |= checkBit(finding.check);
        }
        ++rows;
        if (sink) {
            sink(row, findings);
        }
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
