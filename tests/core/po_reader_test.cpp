// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "exchange/po_reader.h"
#include "support/expect_failure.h"
#include "support/translated_entries.h"

namespace quillane {
namespace {

using Lines = std::vector<std::string>;

// Each entry comes back as one "ID=text" line, whose text the cases compare as UTF-8. The entries
// must fit `codePage` on the way, so a case whose characters 932 lacks passes another one.
Lines read(std::string_view po, int codePage = 932)
{
    return test::entriesRead(readPoFile, po, codePage);
}

constexpr std::string_view kHeader =
    "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

// Nine entries go in besides the header and five come out. Those with an empty text, singular or
// plural, the fuzzy one and the obsolete one are left out.
TEST(PoReader, TakesTranslatedEntriesInFileOrder)
{
    const std::string po =
        std::string(kHeader) +
        "# a translator's comment\n"
        "#: src/main.c:10\n"
        "msgctxt \"IDS_B\"\nmsgid \"元\"\nmsgstr \"訳\"\n\n"
        "msgid \"IDS_A\"\nmsgstr \"no context: the msgid is the ID\"\n\n"
        "msgctxt \"IDS_ESC\"\nmsgid \"x\"\nmsgstr \"\"\n\"tab\\there \\\"quoted\\\" \"\n\"back\\\\slash\"\n\n"
        "msgctxt \"IDS_PLURAL\"\nmsgid \"one\"\nmsgid_plural \"many\"\n"
        "msgstr[0] \"一つ\"\nmsgstr[1] \"たくさん\"\n\n"
        "msgctxt \"IDS_EMPTY\"\nmsgid \"x\"\nmsgstr \"\"\n\n"
        "msgctxt \"IDS_PLURAL_EMPTY\"\nmsgid \"one\"\nmsgid_plural \"many\"\n"
        "msgstr[0] \"\"\nmsgstr[1] \"\"\n\n"
        "#, fuzzy\nmsgctxt \"IDS_FUZZY\"\nmsgid \"x\"\nmsgstr \"guessed\"\n\n"
        "msgctxt \"A=B\"\nmsgid \"x\"\nmsgstr \"C\"\n\n"
        "#~ msgctxt \"IDS_OBSOLETE\"\n#~ msgid \"x\"\n#~ msgstr \"gone\"\n";
    // IDS_B stays ahead of IDS_A, so nothing sorts the entries. The plural entry gives its first
    // form only, adjacent quoted pieces are joined, and the last line is the ID "A=B" with the
    // text "C".
    EXPECT_EQ(read(po), (Lines{"IDS_B=訳", "IDS_A=no context: the msgid is the ID",
                               "IDS_ESC=tab\there \"quoted\" back\\slash", "IDS_PLURAL=一つ", "A=B=C"}));
}

TEST(PoReader, ConvertsFromTheHeadersCharset)
{
    // "ソ" in Shift_JIS ends in a backslash byte, which the library must not take for an escape.
    const std::string sjis =
        "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=SHIFT_JIS\\n\"\n\n"
        "msgctxt \"IDS_S\"\nmsgid \"x\"\nmsgstr \"\x83\x5c\x83\x74\x83\x67\"\n";
    // Taken for an escape, the 0x5C would swallow the 0x83 that starts the next character.
    EXPECT_EQ(read(sjis), (Lines{"IDS_S=ソフト"}));
    const std::string latin1 =
        "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
        "msgctxt \"IDS_L\"\nmsgid \"x\"\nmsgstr \"caf\xE9\"\n";
    EXPECT_EQ(read(latin1, 1252), (Lines{"IDS_L=café"}));
    // The same bytes as above: the message names U+00E9, so decoding by the header's charset
    // worked and only the step into code page 932 fails.
    EXPECT_FAILURE(read(latin1), "ID \"IDS_L\" の文字 \"é\" (U+00E9) はコードページ 932 で表せません");
    // A template's placeholder, or no header at all: UTF-8.
    EXPECT_EQ(read("msgctxt \"IDS_U\"\nmsgid \"x\"\nmsgstr \"漢字\"\n"), (Lines{"IDS_U=漢字"}));
}

TEST(PoReader, FailsNamingWhatCannotBeRead)
{
    struct Case {
        std::string po;
        const char* message;
    };
    const Case cases[] = {
        {std::string(kHeader) + "msgctxt \"IDS_X\"\nmsgid \"x\"\nmsgstr \"𠮷野家\"\n",
         "ID \"IDS_X\" の文字 \"𠮷\" (U+20BB7) はコードページ 932 で表せません"},
        // Bytes that are no character of the declared charset are the parser's to name.
        {std::string(kHeader) + "msgctxt \"IDS_X\"\nmsgid \"x\"\nmsgstr \"\xFF\"\n",
         "PO ファイルの 7 行目を読めません: invalid multibyte sequence"},
        // Without a header the file is taken for UTF-8.
        {"msgctxt \"IDS_X\"\nmsgid \"x\"\nmsgstr \"\xFF\"\n",
         "ID \"IDS_X\" のテキストは文字セット UTF-8 として読めません"},
        {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=NO-SUCH-SET\\n\"\n\n"
         "msgctxt \"IDS_X\"\nmsgid \"x\"\nmsgstr \"y\"\n",
         "文字セット \"NO-SUCH-SET\" は使えません"},
        {std::string(kHeader) + "msgctxt \"IDS_X\"\nmsgid \"x\"\nmsgstr \"open\n",
         "PO ファイルの 8 行目を読めません: end-of-line within string"},
    };
    for (const Case& c : cases) {
        // All cases share one loop, so the trace shows which PO text a failed check belongs to.
        SCOPED_TRACE(c.po);
        EXPECT_FAILURE(read(c.po), c.message);
    }
}

}  // namespace
}  // namespace quillane
