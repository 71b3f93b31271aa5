// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/export_file.h"
#include "exchange/export_header.h"
#include "platform/code_page.h"
#include "support/expect_failure.h"
#include "table/row_table.h"

namespace quillane {
namespace {

// Checks the text that formatExport writes as PO, XLIFF 1.2 and XLIFF 2.0. ExportFixture converts
// UTF-8 TableRow values into a table in the code page 932, keeps pointers to its rows and joins
// the writer's output into one string. The layout tests compare whole files with raw literals, so
// line breaks and indents there are part of the expectation. The later tests search for fragments
// or expect a failure, and some overwrite a row's bytes once the table is built, to export bytes
// that did not pass through the conversion.
struct TableRow {
    std::string id;  // UTF-8, as every text here
    std::string text;
    std::string previous;
    RowStatus status = RowStatus::None;
};

// A table in the code page 932 and its rows in display order.
class ExportFixture {
public:
    explicit ExportFixture(const std::vector<TableRow>& rows) : m_table(m_codePage)
    {
        for (const TableRow& row : rows) {
            m_table.append(m_codePage.fromUtf8(row.id), m_codePage.fromUtf8(row.text), row.status).previous =
                m_codePage.fromUtf8(row.previous);
        }
        // The addresses are taken in a second loop, after the last append, so that growth of the
        // table cannot leave them dangling.
        for (const Row& row : m_table.rows()) {
            m_rows.push_back(&row);
        }
    }

    // For changing a row in place before an export. A row appended through this would not be
    // exported, since m_rows is filled only in the constructor.
    RowTable& table() { return m_table; }

    std::string exported(ExchangeFormat format, const ExportHeader& header = kHeader) const
    {
        std::string out;
        // The output arrives in pieces; joining them keeps the expectations independent of where
        // the writer cuts it.
        formatExport(format, m_rows, header, m_codePage, [&out](std::string_view bytes) { out += bytes; });
        return out;
    }

    static inline const ExportHeader kHeader{.original = "table.str",
                                             .sourceLanguage = "ja",
                                             .targetLanguage = "en",
                                             .toolName = "quillane-cli",
                                             .toolVersion = "9.9"};

private:
    // Must stay declared before m_table, which is constructed from it: members are initialised in
    // the order of declaration.
    CodePage m_codePage{932};
    RowTable m_table;
    std::vector<const Row*> m_rows;
};

// The cases a writer must lay out or escape: a status and a previous text, an empty text, the
// characters each format escapes, and line ends inside and at the end of a text.
const std::vector<TableRow> kRows = {
    {"IDS_A", "新しい", "古い", RowStatus::Replaced},
    {"IDS_B", "", "", RowStatus::None},
    {"IDS_C", "a\tb \"c\" \\d <e> & f\r", "", RowStatus::Identical},
    {"IDS_D", "line1\nline2", "p1\np2\n", RowStatus::Partial},
    {"ids_e", "end\n", "", RowStatus::Added},
};

// A status other than None gives a "#." line and a previous text a "#|" entry; IDS_B has neither.
// A text with a line end inside starts with an empty string and continues with one string per
// line, as in IDS_D, whereas "end\n" stays on a single line.
TEST(ExportFile, WritesPoAsGettextLaysItOut)
{
    EXPECT_EQ(ExportFixture(kRows).exported(ExchangeFormat::Po), R"(msgid ""
msgstr ""
"Project-Id-Version: table.str\n"
"Language: en\n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"
"X-Source-Language: ja\n"
"X-Generator: quillane-cli 9.9\n"

#. 状態: 全置
#| msgid "古い"
msgctxt "IDS_A"
msgid "新しい"
msgstr ""

msgctxt "IDS_B"
msgid ""
msgstr ""

#. 状態: 同一
msgctxt "IDS_C"
msgid "a\tb \"c\" \\d <e> & f\r"
msgstr ""

#. 状態: 部置
#| msgid ""
#| "p1\n"
#| "p2\n"
msgctxt "IDS_D"
msgid ""
"line1\n"
"line2"
msgstr ""

#. 状態: 追加
msgctxt "ids_e"
msgid "end\n"
msgstr ""
)");
}

// Line feeds and tabs stand literally in the source element, but a carriage return is written as
// &#13;, because an XML parser would turn a literal one into a line feed. Units with such white
// space carry xml:space="preserve"; IDS_A and IDS_B do without it.
TEST(ExportFile, WritesXliff12WithTheIdAsIdAndResname)
{
    EXPECT_EQ(ExportFixture(kRows).exported(ExchangeFormat::Xliff), R"(<?xml version="1.0" encoding="UTF-8"?>
<xliff xmlns="urn:oasis:names:tc:xliff:document:1.2" version="1.2">
  <file original="table.str" source-language="ja" target-language="en" datatype="plaintext">
    <header>
      <tool tool-id="quillane-cli" tool-name="quillane-cli" tool-version="9.9"/>
    </header>
    <body>
      <trans-unit id="IDS_A" resname="IDS_A">
        <source>新しい</source>
        <note>状態: 全置</note>
        <note>前テキスト: 古い</note>
      </trans-unit>
      <trans-unit id="IDS_B" resname="IDS_B">
        <source></source>
      </trans-unit>
      <trans-unit id="IDS_C" resname="IDS_C" xml:space="preserve">
        <source>a	b "c" \d &lt;e&gt; &amp; f&#13;</source>
        <note>状態: 同一</note>
      </trans-unit>
      <trans-unit id="IDS_D" resname="IDS_D" xml:space="preserve">
        <source>line1
line2</source>
        <note>状態: 部置</note>
        <note>前テキスト: p1
p2
</note>
      </trans-unit>
      <trans-unit id="ids_e" resname="ids_e" xml:space="preserve">
        <source>end
</source>
        <note>状態: 追加</note>
      </trans-unit>
    </body>
  </file>
</xliff>
)");
}

// The third ID holds spaces, quotes and a tab, which an XLIFF 2.0 unit id may not contain, so it
// goes into the name. There the tab becomes &#9;, since a literal one in an attribute would be
// read as a space. Two spaces in a row in "x  y" are enough for xml:space="preserve".
TEST(ExportFile, WritesXliff20WithTheIdAsNameAndNumberedUnits)
{
    EXPECT_EQ(ExportFixture({kRows[0], kRows[1], {"ID \"<&>\"\t", "x  y", "", RowStatus::None}})
                  .exported(ExchangeFormat::Xliff2),
              R"(<?xml version="1.0" encoding="UTF-8"?>
<xliff xmlns="urn:oasis:names:tc:xliff:document:2.0" version="2.0" srcLang="ja" trgLang="en">
  <file id="f1" original="table.str">
    <unit id="u1" name="IDS_A">
      <notes>
        <note>状態: 全置</note>
        <note>前テキスト: 古い</note>
      </notes>
      <segment>
        <source>新しい</source>
      </segment>
    </unit>
    <unit id="u2" name="IDS_B">
      <segment>
        <source></source>
      </segment>
    </unit>
    <unit id="u3" name="ID &quot;&lt;&amp;&gt;&quot;&#9;" xml:space="preserve">
      <segment>
        <source>x  y</source>
      </segment>
    </unit>
  </file>
</xliff>
)");
}

TEST(ExportFile, HeaderWithoutTargetLanguageAndWithAnUnprintableFileName)
{
    const ExportFixture fixture({});
    ExportHeader header = ExportFixture::kHeader;
    // XML 1.0 does not allow U+0001, and 0xFF never occurs in UTF-8. Each of the two becomes one
    // U+FFFD, in the PO header too.
    header.original = "a\x01\xff.str";
    header.targetLanguage.clear();
    const std::string po = fixture.exported(ExchangeFormat::Po, header);
    EXPECT_NE(po.find("\"Project-Id-Version: a\uFFFD\uFFFD.str\\n\"\n\"MIME-Version"), std::string::npos)
        << po;
    // The opening quote in the pattern keeps the X-Source-Language line from matching.
    EXPECT_EQ(po.find("\"Language:"), std::string::npos) << po;
    const std::string xliff = fixture.exported(ExchangeFormat::Xliff, header);
    EXPECT_NE(
        xliff.find("<file original=\"a\uFFFD\uFFFD.str\" source-language=\"ja\" datatype=\"plaintext\">"),
        std::string::npos)
        << xliff;
    const std::string xliff2 = fixture.exported(ExchangeFormat::Xliff2, header);
    // The closing bracket right after srcLang shows that no trgLang is written.
    EXPECT_NE(xliff2.find("version=\"2.0\" srcLang=\"ja\">"), std::string::npos) << xliff2;
}

// A PO string holds every control character as an escape: gettext's named ones, octal for the rest.
TEST(ExportFile, PoEscapesEveryControlCharacter)
{
    std::string text;
    for (char c = 0; c < 0x20; ++c) {
        text += c;
    }
    text += '\x7f';
    ExportFixture fixture({{"IDS_X", "-", "", RowStatus::None}});
    // Set on the row directly, so that exactly these bytes are exported, the leading NUL included.
    fixture.table().at(0).text = text;
    const std::string po = fixture.exported(ExchangeFormat::Po);
    // The line feed, byte 10, ends the first string and the rest goes into a second. Octal escapes
    // have three digits, as in \016 for byte 14, so a digit after one cannot be read as part of
    // it.
    EXPECT_NE(
        po.find("msgid \"\"\n"
                "\"\\000\\001\\002\\003\\004\\005\\006\\a\\b\\t\\n\"\n"
                "\"\\v\\f\\r\\016\\017\\020\\021\\022\\023\\024\\025\\026\\027\\030\\031\\032\\033\\034\\035"
                "\\036\\037\\177\"\n"),
        std::string::npos)
        << po;
}

// Undecodable bytes fail in all three formats. Control characters are tried with XLIFF only,
// because PO can escape them while XML 1.0 has no way to write U+0001 or U+001F.
TEST(ExportFile, ARowTheFormatCannotHoldFailsNamingIt)
{
    struct Case {
        const char* what;
        std::vector<ExchangeFormat> formats;
        std::string Row::*field;
        std::string bytes;
        const char* message;
    };
    const std::vector<ExchangeFormat> all = {ExchangeFormat::Po, ExchangeFormat::Xliff,
                                             ExchangeFormat::Xliff2};
    const std::vector<ExchangeFormat> xliff = {ExchangeFormat::Xliff, ExchangeFormat::Xliff2};
    const char* const undecodable = "ID \"IDS_BAD\" のテキストに表のコードページで読めないバイトがあります";
    // In the code page 932 the byte 0x81 begins a double-byte character. At the end of a text its
    // second byte is missing, and a space cannot be one.
    const Case cases[] = {
        {"a lead byte at the end of the text", all, &Row::text, "ab\x81", undecodable},
        {"a lead byte without its trail in the previous text", all, &Row::previous, "\x81 ", undecodable},
        {"a control character in the text", xliff, &Row::text, "a\x01",
         "ID \"IDS_BAD\" のテキストに XLIFF に書けない制御文字 (U+0001) があります"},
        {"a control character in the previous text", xliff, &Row::previous, "\x1f",
         "ID \"IDS_BAD\" のテキストに XLIFF に書けない制御文字 (U+001F) があります"},
    };
    for (const Case& c : cases) {
        for (const ExchangeFormat format : c.formats) {
            SCOPED_TRACE(std::string(c.what) + ", format " + std::to_string(static_cast<int>(format)));
            // The good row comes first, so a message that named just the first row would not pass.
            ExportFixture fixture(
                {{"IDS_OK", "ok", "", RowStatus::None}, {"IDS_BAD", "-", "", RowStatus::None}});
            fixture.table().at(1).*c.field = c.bytes;
            EXPECT_FAILURE(fixture.exported(format), c.message);
        }
    }
    // Here the ID itself cannot be decoded; the message still names it, with "?" for the bad byte.
    ExportFixture undecodableId({{"IDS_OK", "ok", "", RowStatus::None}});
    undecodableId.table().at(0).id = "IDS_\x81";
    EXPECT_FAILURE(undecodableId.exported(ExchangeFormat::Po),
                   "ID \"IDS_?\" のテキストに表のコードページで読めないバイトがあります");
}

}  // namespace
}  // namespace quillane
