#include "cli/row_listing.h"

#include "files/str_file.h"
#include "table/row_table.h"

namespace quillane {

std::string listRows(const RowTable& table)
{
    std::string out;
    for (const Row& row : table.rows()) {
        out += quoted(formatRowNumber(row.number));
        out += ',';
        out += quoted(table.statusWords()[static_cast<std::size_t>(row.status)]);
        out += ',';
        out += quoted(row.id);
        out += ',';
        out += quoted(row.text);
        out += ',';
        out += quoted(row.previous);
        out += "\r\n";
    }
    return out;
}

}  // namespace quillane
