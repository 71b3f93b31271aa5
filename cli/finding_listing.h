// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace quillane {

class CodePage;
class RowTable;

// The rows with findings and their findings' lines.
struct FindingList {
    std::size_t rows = 0;
    std::string lines;
};

// Reviews the rows (reviewRows) and lists their findings in display order, one line each: ID,
// check name and what differs (Finding::detail), separated by TABs, ended by CR LF; checks in
// check order. A TAB inside the ID or the detail is written as a space, so that every line has
// three fields. Bytes of the table code page: the ID as held, the detail encoded back from
// UTF-8. No lines when no row has a finding.
FindingList reviewAndListFindings(RowTable& table, const CodePage& codePage);

}  // namespace quillane
