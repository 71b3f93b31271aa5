// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "exchange/xliff_reader.h"
#include "support/expect_failure.h"
#include "support/translated_entries.h"

namespace quillane {
namespace {

using Lines = std::vector<std::string>;

// Runs the reader over a whole document held in memory and gives each unit taken as one "ID=text"
// line, in document order. Because the tests compare the complete list, a unit that should have
// been left out fails them just as a missing one does.
Lines read(std::string_view xliff, int codePage = 932)
{
    return test::entriesRead(readXliffFile, xliff, codePage);
}

std::string xliff12(std::string_view units)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
           "<file original=\"t.str\" source-language=\"ja\" datatype=\"plaintext\"><body>\n" +
           std::string(units) + "</body></file></xliff>\n";
}

// In version 2.0 the units stand directly in the file element, without a body. The declaration
// names no encoding, which in XML without a byte-order mark means UTF-8.
std::string xliff20(std::string_view units)
{
    return "<?xml version=\"1.0\"?>\n"
           "<xliff version=\"2.0\" xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" srcLang=\"ja\">\n"
           "<file id=\"f1\">\n" +
           std::string(units) + "</file></xliff>\n";
}

// A unit goes by its resname and falls back on its id. A missing state, "translated" and
// "needs-review-translation" let the target through, while the four states "new",
// "needs-translation", "needs-adaptation" and "needs-l10n" keep the unit out, as do translate="no"
// and a missing or empty target.
TEST(XliffReader, TakesTheTranslatedUnitsOfVersion12)
{
    const std::string units =
        "<trans-unit id=\"1\" resname=\"IDS_NAMED\"><source>s</source><target>訳</target></trans-unit>\n"
        "<trans-unit id=\"IDS_ID\"><source>s</source><target state=\"translated\">by "
        "id</target></trans-unit>\n"
        "<trans-unit id=\"IDS_NO\" translate=\"no\"><source>s</source><target>kept "
        "out</target></trans-unit>\n"
        "<trans-unit id=\"IDS_NEW\"><source>s</source><target state=\"new\">x</target></trans-unit>\n"
        "<trans-unit id=\"IDS_NT\"><source>s</source><target "
        "state=\"needs-translation\">x</target></trans-unit>\n"
        "<trans-unit id=\"IDS_NA\"><source>s</source><target "
        "state=\"needs-adaptation\">x</target></trans-unit>\n"
        "<trans-unit id=\"IDS_NL\"><source>s</source><target state=\"needs-l10n\">x</target></trans-unit>\n"
        "<trans-unit id=\"IDS_REVIEW\"><source>s</source><target "
        "state=\"needs-review-translation\">r</target>"
        "</trans-unit>\n"
        "<trans-unit id=\"IDS_NONE\"><source>s</source></trans-unit>\n"
        "<trans-unit id=\"IDS_EMPTY\"><source>s</source><target/></trans-unit>\n"
        "<group><trans-unit id=\"IDS_GROUPED\"><source>s</source><target>in a group</target>"
        "<alt-trans><target>an alternative</target></alt-trans></trans-unit></group>\n"
        "<trans-unit id=\"IDS_ALT\"><source>s</source><alt-trans><target>not the unit's</target></alt-trans>"
        "</trans-unit>\n"
        "<trans-unit id=\"IDS_X\" xmlns:x=\"urn:other\"><source>s</source><x:target>other</x:target>"
        "<target>mine</target></trans-unit>\n";
    // Only a target that is the unit's own child in the XLIFF namespace counts: IDS_ALT has one
    // only inside alt-trans and gives no line, and IDS_X gives "mine" although x:target comes
    // first.
    EXPECT_EQ(read(xliff12(units)), (Lines{"IDS_NAMED=訳", "IDS_ID=by id", "IDS_REVIEW=r",
                                           "IDS_GROUPED=in a group", "IDS_X=mine"}));
}

// Here the name goes before the id, and the state belongs to the segment, not the unit.
TEST(XliffReader, TakesTheTranslatedUnitsOfVersion20)
{
    const std::string units =
        "<unit id=\"u1\" name=\"IDS_NAMED\"><segment "
        "state=\"translated\"><source>s</source><target>訳</target>"
        "</segment></unit>\n"
        "<unit id=\"IDS_ID\"><segment><source>s</source><target>by id</target></segment></unit>\n"
        "<unit id=\"u3\" name=\"IDS_INITIAL\"><segment state=\"initial\"><source>s</source><target>x</target>"
        "</segment></unit>\n"
        "<unit id=\"u4\" name=\"IDS_NONE\"><segment><source>s</source></segment></unit>\n"
        "<unit id=\"u5\" name=\"IDS_PARTS\"><segment><source>a</source><target>A.</target></segment>"
        "<ignorable><source> "
        "</source></ignorable><segment><source>b</source><target>B.</target></segment></unit>\n"
        "<unit id=\"u6\" name=\"IDS_HALF\"><segment><source>a</source><target>A.</target></segment>"
        "<segment><source>b</source></segment></unit>\n";
    // The parts of a unit are joined in order, and an ignorable without a target lends its source:
    // "A.", " " and "B." make "A. B.". IDS_HALF gives no line at all, since one untranslated
    // segment would leave its text incomplete.
    EXPECT_EQ(read(xliff20(units)), (Lines{"IDS_NAMED=訳", "IDS_ID=by id", "IDS_PARTS=A. B."}));
}

TEST(XliffReader, ReadsWhatXmlWritesAnyWay)
{
    const std::string units =
        "<trans-unit id=\"IDS_A&amp;B\"><source>s</source>"
        "<target>&lt;b&gt; &amp; &quot;&apos; &#x3042;&#12354; <![CDATA[<raw> & ]]><!-- note -->end</target>"
        "</trans-unit>\n"
        "<trans-unit id=\"IDS_BLANK\"><source>s</source><target>  two\n lines </target></trans-unit>\n";
    // Both character references are "あ", as hexadecimal 3042 is 12354. The CDATA section keeps its
    // markup characters and its last blank, the comment vanishes without splitting the text, and
    // line breaks and outer blanks stay as written.
    EXPECT_EQ(read(xliff12(units)),
              (Lines{"IDS_A&B=<b> & \"' ああ <raw> & end", "IDS_BLANK=  two\n lines "}));

    // An encoding declaration other than UTF-8, a byte-order mark in UTF-8 and in UTF-16.
    const std::string sjis =
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<xliff version=\"1.2\"><file><body>"
        "<trans-unit id=\"IDS_S\"><source>s</source><target>\x83\x5c\x83\x74\x83\x67</target>"
        "</trans-unit></body></file></xliff>\n";
    // The second byte of "ソ" in Shift_JIS is 0x5C, a backslash in ASCII, so the text is right only
    // if the bytes are decoded as declared. This document also has no xmlns, and its unit is read
    // all the same.
    EXPECT_EQ(read(sjis), (Lines{"IDS_S=ソフト"}));
    EXPECT_EQ(read("\xEF\xBB\xBF" + xliff12("<trans-unit id=\"IDS_M\"><target>m</target></trans-unit>")),
              (Lines{"IDS_M=m"}));
    const std::string ascii =
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?><xliff version=\"1.2\"><file><body>"
        "<trans-unit id=\"IDS_W\"><target>w</target></trans-unit></body></file></xliff>";
    // FF FE marks little-endian UTF-16. Following each byte with a zero byte encodes the text
    // correctly only because it is pure ASCII.
    std::string utf16 = "\xFF\xFE";
    for (const char c : ascii) {
        utf16 += c;
        utf16 += '\0';
    }
    EXPECT_EQ(read(utf16), (Lines{"IDS_W=w"}));
}

TEST(XliffReader, FailsNamingWhatCannotBeRead)
{
    struct Case {
        std::string xliff;
        const char* message;
    };
    const Case cases[] = {
        {xliff12(
             "<trans-unit id=\"IDS_G\"><source>s</source><target>a <g id=\"1\">b</g></target></trans-unit>"),
         "ユニット \"IDS_G\" の訳文にインライン要素 <g> があります。その内容は読み込めません"},
        {xliff20(
             "<unit id=\"u1\" name=\"IDS_PC\"><segment><source>s</source><target><pc id=\"1\">b</pc></target>"
             "</segment></unit>"),
         "ユニット \"IDS_PC\" の訳文にインライン要素 <pc> があります。その内容は読み込めません"},
        {xliff12("<trans-unit id=\"IDS_K\"><target>𠮷</target></trans-unit>"),
         "ID \"IDS_K\" の文字 \"𠮷\" (U+20BB7) はコードページ 932 で表せません"},
        {"<?xml version=\"1.0\"?>\n<html><body/></html>\n",
         "XLIFF ファイルではありません (最初の要素が <html> です)"},
        {xliff12("<trans-unit id=\"IDS_A\">\n<target>open</trans-unit>"),
         "XML の 5 行目を読めません: Opening and ending tag mismatch: target line 5 and trans-unit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xliff);
        EXPECT_FAILURE(read(c.xliff), c.message);
    }
}

// A DTD is never loaded and none of its entities expanded: neither a file's contents (external
// entities) nor an exponential text (internal ones) reach a unit.
TEST(XliffReader, ExpandsNoEntityOfTheDtd)
{
    // The file really exists, so the failure expected below comes from refusing the entity and not
    // from a missing file.
    const test::TempDir dir;
    const std::string secret = dir.write("secret.txt", "the secret");
    const std::string external =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE xliff [\n<!ENTITY secret SYSTEM \"file://" + secret +
        "\">\n<!ENTITY inner \"text\">\n]>\n";
    const std::string body = "<xliff version=\"1.2\"><file><body>\n";
    EXPECT_FAILURE(
        read(external + body + "<trans-unit id=\"IDS_A\"><target>&secret;</target></trans-unit>\n" +
             "</body></file></xliff>\n"),
        "XML の 7 行目の実体 &secret; は使えません。DTD の実体は展開しません");
    // XML forbids external entities in attribute values, so this case uses the internal one. It is
    // short and harmless, yet refused too: the rule depends on neither the size nor the source of
    // an entity.
    EXPECT_FAILURE(read(external + body + "<trans-unit id=\"IDS_&inner;\"><target>t</target></trans-unit>\n" +
                        "</body></file></xliff>\n"),
                   "XML の 7 行目の実体 &inner; は使えません。DTD の実体は展開しません");

    // A billion laughs: ten references to the entity before, nine levels deep, three gigabytes
    // of text once expanded. The parser stops at its first use.
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE xliff [\n<!ENTITY lol0 \"lol\">\n";
    for (int level = 1; level < 10; ++level) {
        laughs += "<!ENTITY lol" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i) {
            laughs += "&lol" + std::to_string(level - 1) + ";";
        }
        laughs += "\">\n";
    }
    laughs += "]>\n" + body +
              "<trans-unit id=\"IDS_L\"><target>&lol9;</target></trans-unit>\n</body></file></xliff>\n";
    // Here the parser itself gives up, so the message has the form of an XML error with the
    // parser's words, unlike the refusals of &secret; and &inner; above, which name the entity.
    EXPECT_FAILURE(read(laughs), "XML の 1 行目を読めません: Detected an entity reference loop");
}

}  // namespace
}  // namespace quillane
