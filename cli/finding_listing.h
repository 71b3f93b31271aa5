#pragma once

#include <string>

namespace quillane {

class CodePage;
class RowTable;

// The findings of the rows in display order, one line each: ID, check name and what differs
// (Finding::detail), separated by TABs, ended by CR LF; checks in check order. A TAB inside
// the ID or the detail is written as a space, so that every line has three fields. Bytes of the
// table code page: the ID as held, the detail encoded back from UTF-8. Reads Row::findings, as
// reviewRows left them; empty when no row has a finding.
std::string listFindings(const RowTable& table, const CodePage& codePage);

}  // namespace quillane
