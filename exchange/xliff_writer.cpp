// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/xliff_writer.h"

#include <string>
#include <string_view>

#include "exchange/export_header.h"
#include "exchange/text_blocks.h"
#include "exchange/utf8_row.h"
#include "exchange/xml_text.h"
#include "platform/failure.h"

namespace quillane {

namespace {

// ` name="value"`, the value escaped.
void appendAttribute(std::string& out, std::string_view name, std::string_view value)
{
    // The name goes out as it stands, so callers pass literal attribute names; the leading space
    // lets calls follow one another inside an open tag.
    out.append(" ").append(name).append("=\"");
    appendXmlEscaped(out, value, XmlPlace::Attribute);
    out += '"';
}

// `<name>text</name>` on a line of its own after `indent`.
void appendElement(std::string& out, std::string_view indent, std::string_view name, std::string_view text)
{
    out.append(indent).append("<").append(name).append(">");
    appendXmlEscaped(out, text, XmlPlace::Content);
    out.append("</").append(name).append(">\n");
}

// Runs on a row before any of it is appended: appendXmlEscaped has no escape for these control
// characters and would copy them into the output. The failure carries the row's ID and the first
// such byte.
void requireXmlLegal(const Utf8Row& row)
{
    for (const std::string* text : {&row.id, &row.text, &row.previous}) {
        if (const auto illegal = firstXmlIllegalByte(*text)) {
            throw xmlIllegalCharacterFailure(row.id, *illegal);
        }
    }
}

// Leaves elements open for the units to go into: xliff, file and body in 1.2, xliff and file in
// 2.0. fileEnd closes the same ones, so a change here needs its counterpart there.
std::string fileStart(XliffVersion version, const ExportHeader& header)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (version == XliffVersion::V1_2) {
        out += "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" version=\"1.2\">\n  <file";
        appendAttribute(out, "original", header.original);
        appendAttribute(out, "source-language", header.sourceLanguage);
        // An empty target language leaves the attribute out instead of writing an empty value.
        if (!header.targetLanguage.empty()) {
            appendAttribute(out, "target-language", header.targetLanguage);
        }
        out += " datatype=\"plaintext\">\n    <header>\n      <tool";
        appendAttribute(out, "tool-id", header.toolName);
        appendAttribute(out, "tool-name", header.toolName);
        appendAttribute(out, "tool-version", header.toolVersion);
        out += "/>\n    </header>\n    <body>\n";
        return out;
    }
    out += "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" version=\"2.0\"";
    appendAttribute(out, "srcLang", header.sourceLanguage);
    if (!header.targetLanguage.empty()) {
        appendAttribute(out, "trgLang", header.targetLanguage);
    }
    // The fixed id is unique because one document holds a single file element.
    out += ">\n  <file id=\"f1\"";
    appendAttribute(out, "original", header.original);
    out += ">\n";
    return out;
}

std::string_view fileEnd(XliffVersion version)
{
    return version == XliffVersion::V1_2 ? "    </body>\n  </file>\n</xliff>\n" : "  </file>\n</xliff>\n";
}

// An empty status or previous text gives no note, so this can append nothing at all.
void appendNotes(std::string& out, std::string_view indent, const Utf8Row& row)
{
    if (!row.status.empty()) {
        appendElement(out, indent, "note", std::string("状態: ").append(row.status));
    }
    if (!row.previous.empty()) {
        appendElement(out, indent, "note", "前テキスト: " + row.previous);
    }
}

// A reader may collapse the white space of a text unless told to keep it.
std::string_view whitespaceAttribute(const Utf8Row& row)
{
    // The attribute stands on the unit and is inherited by the source and the notes inside it,
    // which is why the previous text counts too. The literal starts with a space because it
    // follows another attribute directly.
    return hasSignificantWhitespace(row.text) || hasSignificantWhitespace(row.previous)
               ? " xml:space=\"preserve\""
               : "";
}

// The 1.2 schema wants the source before the notes.
void appendTransUnit(std::string& out, const Utf8Row& row)
{
    out += "      <trans-unit";
    appendAttribute(out, "id", row.id);
    appendAttribute(out, "resname", row.id);
    out.append(whitespaceAttribute(row)).append(">\n");
    appendElement(out, "        ", "source", row.text);
    appendNotes(out, "        ", row);
    out += "      </trans-unit>\n";
}

// The schema of 2.0 puts the notes before the segments, the reverse of appendTransUnit. `number`
// counts from 1, so the first row becomes u1.
void appendUnit(std::string& out, const Utf8Row& row, std::size_t number)
{
    out.append("    <unit id=\"u").append(std::to_string(number)).append("\"");
    appendAttribute(out, "name", row.id);
    out.append(whitespaceAttribute(row)).append(">\n");
    // A notes element must hold at least one note, so the wrapper is written only under the
    // conditions that make appendNotes write something.
    if (!row.status.empty() || !row.previous.empty()) {
        out += "      <notes>\n";
        appendNotes(out, "        ", row);
        out += "      </notes>\n";
    }
    out += "      <segment>\n";
    appendElement(out, "        ", "source", row.text);
    out += "      </segment>\n    </unit>\n";
}

}  // namespace

void formatXliff(XliffVersion version, const std::vector<const Row*>& rows, const ExportHeader& header,
                 const CodePage& codePage, const StrTextSink& write)
{
    TextBlocks blocks(write);
    // A reference into `blocks`: what the helpers append lands there directly.
    std::string& out = blocks.text();
    out += fileStart(version, header);
    Utf8Row row;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        convertRow(*rows[i], codePage, row);
        requireXmlLegal(row);
        if (version == XliffVersion::V1_2) {
            appendTransUnit(out, row);
        } else {
            appendUnit(out, row, i + 1);
        }
        // Called between whole units, after the row has been converted, checked and appended. A
        // row that fails throws before this, and the document then never gets its end.
        blocks.pieceDone();
    }
    // With no rows the start and the end still form a complete document. The end has to be
    // appended before finish.
    out += fileEnd(version);
    blocks.finish();
}

}  // namespace quillane
