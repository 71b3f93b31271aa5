// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/finding_listing.h"

#include <string_view>

#include "platform/code_page.h"
#include "platform/feedback.h"
#include "review/row_review.h"
#include "table/row_table.h"

namespace quillane {

namespace {

// Appends the bytes with every TAB character (never a trail byte) as a space.
void appendField(std::string& out, std::string_view bytes, const CodePage& codePage)
{
    // Positions found in `bytes` count from here, since `out` already holds earlier fields and
    // lines. With 3 bytes in `out`, a TAB at 1 of "x\ty" is at out[4].
    const std::size_t start = out.size();
    out += bytes;
    for (std::size_t at = codePage.find(bytes, '\t'); at != std::string_view::npos;
         at = codePage.find(bytes, '\t', at + 1)) {
        // One byte replaces one byte, so the positions still to come stay right.
        out[start + at] = ' ';
    }
}

}  // namespace

FindingList reviewAndListFindings(RowTable& table, const CodePage& codePage)
{
    FindingList list;
    SilentFeedback feedback;
    // The lines are appended while reviewRows runs, through the callback; its result is only the
    // count kept in `rows`.
    list.rows = reviewRows(table, codePage, feedback,
                           [&list, &codePage](const Row& row, const std::vector<Finding>& findings) {
                               for (const Finding& finding : findings) {
                                   appendField(list.lines, row.id, codePage);
                                   list.lines += '\t';
                                   list.lines += checkName(finding.check);
                                   list.lines += '\t';
                                   // The detail is encoded before its TABs are looked for, because
                                   // appendField searches bytes of the table code page, not UTF-8.
                                   appendField(list.lines, codePage.fromUtf8(finding.detail), codePage);
                                   list.lines += "\r\n";
                               }
                           });
    return list;
}

}  // namespace quillane
