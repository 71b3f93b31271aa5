// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/po_writer.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "exchange/export_header.h"
#include "exchange/text_blocks.h"
#include "exchange/utf8_row.h"

namespace quillane {

namespace {

bool needsEscape(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F || byte == '"' || byte == '\\';
}

// The C escape of a byte that a PO string cannot hold as it is: gettext's named escapes, and
// three octal digits for the other control characters.
void appendEscape(std::string& out, unsigned char byte)
{
    out += '\\';
    if (byte == '"' || byte == '\\') {
        out += static_cast<char>(byte);
    } else if (byte >= '\a' && byte <= '\r') {
        out += "abtnvfr"[byte - '\a'];
    } else {
        out += static_cast<char>('0' + (byte >> 6));
        out += static_cast<char>('0' + ((byte >> 3) & 7));
        out += static_cast<char>('0' + (byte & 7));
    }
}

// `text` between double quotes, escaped, and a line end.
void appendQuotedLine(std::string& out, std::string_view text)
{
    out += '"';
    auto from = text.begin();
    for (;;) {
        const auto special =
            std::find_if(from, text.end(), [](char c) { return needsEscape(static_cast<unsigned char>(c)); });
        out.append(from, special);
        if (special == text.end()) {
            break;
        }
        appendEscape(out, static_cast<unsigned char>(*special));
        from = special + 1;
    }
    out += "\"\n";
}

// `keyword "text"`, each line after `prefix` ("#| " for a previous string). A text with a line
// end before its end takes a line per line after an empty first string, as gettext writes it.
void appendString(std::string& out, std::string_view prefix, std::string_view keyword, std::string_view text)
{
    out.append(prefix).append(keyword).append(" ");
    const std::size_t firstEnd = text.find('\n');
    if (firstEnd == std::string_view::npos || firstEnd + 1 == text.size()) {
        appendQuotedLine(out, text);
        return;
    }
    out += "\"\"\n";
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size() - 1) + 1;
        out += prefix;
        appendQuotedLine(out, text.substr(from, end - from));
        from = end;
    }
}

std::string headerText(const ExportHeader& header)
{
    std::string fields = "Project-Id-Version: " + header.original + "\n";
    if (!header.targetLanguage.empty()) {
        fields += "Language: " + header.targetLanguage + "\n";
    }
    fields +=
        "MIME-Version: 1.0\n"
        "Content-Type: text/plain; charset=UTF-8\n"
        "Content-Transfer-Encoding: 8bit\n"
        "X-Source-Language: " +
        header.sourceLanguage + "\nX-Generator: " + header.toolName + " " + header.toolVersion + "\n";
    return fields;
}

}  // namespace

void formatPo(const std::vector<const Row*>& rows, const ExportHeader& header, const CodePage& codePage,
              const StrTextSink& write)
{
    TextBlocks blocks(write);
    std::string& out = blocks.text();
    appendString(out, "", "msgid", "");
    appendString(out, "", "msgstr", headerText(header));
    Utf8Row utf8;
    for (const Row* row : rows) {
        convertRow(*row, codePage, utf8);
        out += '\n';
        if (!utf8.status.empty()) {
            out.append("#. 状態: ").append(utf8.status).append("\n");
        }
        if (!utf8.previous.empty()) {
            appendString(out, "#| ", "msgid", utf8.previous);
        }
        appendString(out, "", "msgctxt", utf8.id);
        appendString(out, "", "msgid", utf8.text);
        out += "msgstr \"\"\n";
        blocks.pieceDone();
    }
    blocks.finish();
}

}  // namespace quillane
