// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/delimited_file.h"

#include <array>
#include <type_traits>

#include "files/entry_list.h"
#include "files/str_file.h"
#include "platform/code_page.h"
#include "platform/file_access.h"
#include "platform/text_comparison.h"
#include "platform/text_length.h"

namespace quillane {

namespace {

template <typename Char>
using Fields = std::array<std::basic_string_view<Char>, 3>;

template <typename Char>
bool isBlankOnly(std::basic_string_view<Char> text)
{
    for (Char c : text) {
        if (static_cast<std::make_unsigned_t<Char>>(c) > 32) {
            return false;
        }
    }
    return true;
}

// Cuts a line into at most three fields. A field ends at a comma, or, when it begins with a
// double quote, at the first double quote followed by a comma; that opening quote is dropped.
// A quoted field without such an end runs to the end of the line less its last character,
// taken for the closing quote whatever it is. Blanks belong to the fields; a rest of blanks
// only ends the line. `lastCharLength` gives the length of the last character of a text.
template <typename Char, typename LastCharLength>
Fields<Char> cutFields(std::basic_string_view<Char> line, LastCharLength lastCharLength)
{
    static constexpr Char kSeparators[] = {Char('"'), Char(',')};
    const std::basic_string_view<Char> comma(kSeparators + 1, 1);
    const std::basic_string_view<Char> quoteComma(kSeparators, 2);

    Fields<Char> fields;
    std::basic_string_view<Char> rest = line;
    for (auto& field : fields) {
        if (isBlankOnly(rest)) {
            break;
        }
        const bool quoted = rest.front() == Char('"');
        if (quoted) {
            rest.remove_prefix(1);
        }
        const auto separator = quoted ? quoteComma : comma;
        const std::size_t end = rest.find(separator);
        if (end == std::basic_string_view<Char>::npos) {
            field = quoted ? rest.substr(0, rest.size() - lastCharLength(rest)) : rest;
            break;
        }
        field = rest.substr(0, end);
        rest.remove_prefix(end + separator.size());
    }
    return fields;
}

// The entry of a line: field 1 (or, when it is empty, field 2) "=" field 3.
void appendEntry(EntryList& list, std::string_view id1, std::string_view id2, std::string_view text)
{
    if (!id1.empty()) {
        list.append(id1, text);
    } else if (!id2.empty()) {
        list.append(id2, text);
    }
}

// Fields are cut on characters, as text that passes through UTF-16. A line that comes back
// unchanged from that trip (the usual case) is cut on its bytes along character boundaries,
// which gives the same fields: the comma and the double quote are never a trail byte.
void appendEntryOfLine(EntryList& list, std::string_view line, const CodePage& codePage)
{
    if (codePage.survivesRoundTrip(line)) {
        const auto fields = cutFields(line, [&codePage](std::string_view text) {
            std::size_t last = 0;
            for (std::size_t p = 0; p < text.size(); p += codePage.charLength(text, p)) {
                last = p;
            }
            return text.size() - last;
        });
        appendEntry(list, fields[0], fields[1], fields[2]);
        return;
    }
    const std::u16string decoded = codePage.decode(line);
    const auto fields = cutFields(std::u16string_view(decoded), [](std::u16string_view text) {
        const std::size_t size = text.size();
        const bool surrogatePair =
            size >= 2 && (text[size - 1] & 0xFC00) == 0xDC00 && (text[size - 2] & 0xFC00) == 0xD800;
        return std::size_t{size == 0 ? 0u : surrogatePair ? 2u : 1u};
    });
    appendEntry(list, codePage.encode(fields[0]), codePage.encode(fields[1]), codePage.encode(fields[2]));
}

}  // namespace

void parseDelimitedText(std::string_view content, EntryList& list, const CodePage& codePage)
{
    list.clear();
    content = content.substr(0, content.find('\0'));  // a zero byte ends the text
    list.reserveBytes(content.size());                // the entries take no more bytes than their lines
    std::size_t position = 0;
    while (position < content.size()) {
        // A line ends at CR LF, LF or a CR alone.
        const std::size_t end = content.find_first_of("\r\n", position);
        const std::string_view line = content.substr(position, end - position);
        if (end == std::string_view::npos) {
            position = content.size();
        } else {
            position = end + (content.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
        ensureTextLength(line.size());
        if (!startsWithBytes(trimBlanks(line), "//")) {
            appendEntryOfLine(list, line, codePage);
        }
    }
}

void loadDelimitedFile(const std::string& path, EntryList& list, const CodePage& codePage)
{
    list.clear();
    const std::string content = readWholeFile(path);
    parseDelimitedText(content, list, codePage);
}

}  // namespace quillane
