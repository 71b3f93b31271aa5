#include "cli/finding_listing.h"

#include <string_view>

#include "platform/code_page.h"
#include "review/row_review.h"
#include "table/row_table.h"

namespace quillane {

namespace {

// Appends the bytes with every TAB character (never a trail byte) as a space.
void appendField(std::string& out, std::string_view bytes, const CodePage& codePage)
{
    const std::size_t start = out.size();
    out += bytes;
    for (std::size_t at = codePage.find(bytes, '\t'); at != std::string_view::npos;
         at = codePage.find(bytes, '\t', at + 1)) {
        out[start + at] = ' ';
    }
}

}  // namespace

std::string listFindings(const RowTable& table, const CodePage& codePage)
{
    const RowReviewer reviewer(codePage);
    std::string out;
    for (const Row& row : table.rows()) {
        if (row.findings == 0) {
            continue;
        }
        for (const Finding& finding : reviewer.findingsOf(row)) {
            appendField(out, row.id, codePage);
            out += '\t';
            out += checkName(finding.check);
            out += '\t';
            appendField(out, codePage.fromUtf8(finding.detail), codePage);
            out += "\r\n";
        }
    }
    return out;
}

}  // namespace quillane
