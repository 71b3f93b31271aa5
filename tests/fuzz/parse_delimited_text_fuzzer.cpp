// SPDX-License-Identifier: GPL-3.0-or-later
// Cuts any bytes as a delimited file. Every entry comes from a line of its own and holds no
// line break or zero byte. Then the same bytes, taken as rows, are copied in the CSV form and
// read back: each row whose texts hold no double quote gives its ID with its current text.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/delimited_file.h"
#include "files/entry_list.h"
#include "fuzz_support.h"
#include "table/clipboard_text.h"
#include "table/row_table.h"

namespace {

using namespace quillane;

std::size_t lineCount(std::string_view text)
{
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            ++lines;
        }
    }
    return lines + (text.empty() || text.back() == '\n' || text.back() == '\r' ? 0 : 1);
}

std::vector<std::string_view> piecesOf(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t end = std::min(text.find(separator, from), text.size());
        pieces.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return pieces;
}

// A text that the CSV form carries unchanged: no double quote (the reader does not undo the
// doubling), no line end or zero byte, and unchanged by the code page.
bool travelsInCsv(std::string_view text, const CodePage& codePage)
{
    return text.find_first_of(std::string_view("\"\r\n\0", 4)) == std::string_view::npos &&
           codePage.survivesRoundTrip(text);
}

void checkParse(std::string_view content, const CodePage& codePage)
{
    EntryList entries;
    entries.append("left over");
    parseDelimitedText(content, entries, codePage);
    FUZZ_CHECK(entries.count() <= lineCount(content.substr(0, content.find('\0'))));
    for (std::size_t i = 0; i < entries.count(); ++i) {
        const std::string_view line = entries.lineAt(i);
        FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
        FUZZ_CHECK(line.size() >= 2);  // a non-empty ID and "="
    }
}

// Each line of the input is one row: ID, previous text and current text separated by TABs.
void checkCsvRoundTrip(std::string_view content, const CodePage& codePage)
{
    RowTable table(codePage);
    std::vector<std::string> expected;
    for (std::string_view line : piecesOf(content, '\n')) {
        std::vector<std::string_view> fields = piecesOf(line, '\t');
        fields.resize(3);
        const bool usable = !fields[0].empty() && travelsInCsv(fields[0], codePage) &&
                            travelsInCsv(fields[1], codePage) && travelsInCsv(fields[2], codePage);
        if (!usable) {
            continue;
        }
        Row& row = table.append(std::string(fields[0]), std::string(fields[2]));
        row.previous = fields[1];
        row.selected = true;
        expected.push_back(row.id + "=" + row.text);
    }
    EntryList entries;
    parseDelimitedText(copySelectedRows(table, CopyForm::Csv), entries, codePage);
    FUZZ_CHECK(entries.count() == expected.size());
    for (std::size_t i = 0; i < entries.count(); ++i) {
        FUZZ_CHECK(entries.lineAt(i) == expected[i]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const CodePage& codePage = fuzz::codePageFor(data[0]);
    const std::string_view content(reinterpret_cast<const char*>(data) + 1, size - 1);
    checkParse(content, codePage);
    checkCsvRoundTrip(content, codePage);
    return 0;
}
