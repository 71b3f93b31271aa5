// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "files/entry_list.h"
#include "files/str_file.h"
#include "platform/code_page.h"
#include "support/expect_failure.h"
#include "support/recording_feedback.h"
#include "support/str_entries.h"
#include "support/temp_dir.h"

namespace quillane {
namespace {

using test::appendStrEntries;
using test::quotedValueOf;
using test::RecordingFeedback;
using test::TempDir;
using test::writeStrEntries;

// Runs STR text through real files in both directions: blocks of StringInfo, ID and Value lines
// are read into an EntryList as "ID=text" lines, and such a list is written back as blocks.
// Reading appends to the list it is given and skips blocks that do not fit the expected sequence.
// Writing produces one fixed layout, so reading its output gives the same entries again. Texts are
// handled as code page bytes, which is why many literals are hex escapes.
std::vector<std::string> load(const std::string& content)
{
    const CodePage cp;
    TempDir dir;
    EntryList list;
    appendStrEntries(dir.write("t.str", content), list, cp);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < list.count(); ++i) {
        lines.emplace_back(list.lineAt(i));
    }
    return lines;
}

// Six blocks of which four are accepted. The count of 9 in the header matches neither figure and
// has no effect on reading.
const char* const kMixedBlocks =
    "TXT\n"
    "NumStrings 9\n"
    "StringInfo\n"
    "\tID     \"IDS_GREETING\"\n"
    "\tValue  \"Hello, \"\"friend\"\"\"\n"
    "   StringInfo   \n"
    "ID \"IDS_EMPTY\"\n"
    "Value \"\"\n"
    "stringinfo\n"
    "\tID     \"IDS_LOWER\"\n"
    "\tValue  \"not a block: keyword in lower case\"\n"
    "StringInfo\n"
    "\tID\t\"IDS_TAB\"\n"
    "\tValue  \"dropped: a TAB, not a space, follows ID\"\n"
    "StringInfo\n"
    "\tID        IDS_PLAIN\n"
    "\tValue     plain words  \n"
    "StringInfo\n"
    "\tID     \"IDS_A=B\"\n"
    "\tValue  \"C\"\n";

// The writer's form of the accepted blocks: the true count, CR LF line ends, quoted values and
// inner quotes doubled. The last block shows the first "=" deciding the split, so ID "IDS_A=B"
// with text "C" becomes "IDS_A" with "B=C".
const char* const kCanonicalBlocks =
    "TXT\r\nNumStrings 4\r\n"
    "StringInfo\r\n\tID     \"IDS_GREETING\"\r\n\tValue  \"Hello, \"\"friend\"\"\"\r\n"
    "StringInfo\r\n\tID     \"IDS_EMPTY\"\r\n\tValue  \"\"\r\n"
    "StringInfo\r\n\tID     \"IDS_PLAIN\"\r\n\tValue  \"plain words\"\r\n"
    "StringInfo\r\n\tID     \"IDS_A\"\r\n\tValue  \"B=C\"\r\n";

TEST(StrFile, ReadsCompleteBlocksAndPassesOverMalformedOnes)
{
    // The last entry joins "IDS_A=B" and "C" with "=". The joined line no longer tells where the
    // block's ID ended.
    EXPECT_EQ(load(kMixedBlocks), (std::vector<std::string>{"IDS_GREETING=Hello, \"friend\"", "IDS_EMPTY=",
                                                            "IDS_PLAIN=plain words", "IDS_A=B=C"}));
}

TEST(StrFile, WritesCanonicalBlocksSplittingIdsAtTheFirstEquals)
{
    TempDir dir;
    const CodePage cp;
    EntryList list;
    appendStrEntries(dir.write("in.str", kMixedBlocks), list, cp);
    RecordingFeedback feedback;
    writeStrEntries(dir.path("out.str"), list, feedback);
    EXPECT_EQ(test::readFile(dir.path("out.str")), kCanonicalBlocks);
    EXPECT_EQ(feedback.yields, 1);
    // Reading the written form gives the same entries as the untidy source, although the bytes
    // differ.
    EXPECT_EQ(load(kCanonicalBlocks), load(kMixedBlocks));
}

TEST(StrFile, BlockStateMachine)
{
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> entries;
    };
    // A complete, valid block. Cases that prefix it and still expect nothing show that a bad line
    // before it can cost the whole block.
    const std::string block = "StringInfo\n ID \"IDS_OK\"\n Value \"ok\"\n";
    // A line is judged by the place it stands in. With two StringInfo lines in a row, the second
    // is taken where an ID is due and fails; the ID and Value lines after it then belong to no
    // block. Ctrl+Z cuts the text off even inside a value, so the closing quote is lost and the
    // opening one stays in the text. That literal is split because "c" and "d" would otherwise
    // count as digits of the hex escape.
    const Case cases[] = {
        {"empty file", "", {}},
        {"header alone", "TXT\r\nNumStrings 0\r\n", {}},
        {"StringInfo last", "StringInfo", {}},
        {"ID line last", "StringInfo\n ID \"IDS_X\"", {}},
        {"blank line before ID", "StringInfo\n\n ID \"IDS_X\"\n Value \"x\"\n", {}},
        {"two StringInfo in a row", "StringInfo\n" + block, {}},
        {"missing Value eats the next StringInfo", "StringInfo\n ID \"IDS_X\"\n" + block, {}},
        {"keywords in capitals",
         "STRINGINFO\n ID \"IDS_X\"\n Value \"x\"\nStringInfo\n id \"IDS_X\"\n Value \"x\"\n",
         {}},
        {"ID without value", "StringInfo\n\tID\n Value \"x\"\n", {}},
        {"same ID twice", block + block, {"IDS_OK=ok", "IDS_OK=ok"}},
        {"LF and CR LF alike", "StringInfo\r\n ID \"IDS_A\"\n Value \"a\"\r\n", {"IDS_A=a"}},
        {"CR inside a line dropped", "StringInfo\n ID \"IDS_\rA\"\n Value \"a\rb\"\n", {"IDS_A=ab"}},
        {"Ctrl+Z ends the file", block + "\x1a" + block, {"IDS_OK=ok"}},
        {"Ctrl+Z inside the last line",
         "StringInfo\n ID \"IDS_A\"\n Value \"ab\x1a"
         "cd\"\n",
         {"IDS_A=\"ab"}},
        {"last line without line end", "StringInfo\n ID \"IDS_A\"\n Value \"a\"", {"IDS_A=a"}},
        {"ideographic space is not trimmed",
         "StringInfo\n ID \"IDS_A\"\n Value \x81\x40x\n",
         {"IDS_A=\x81\x40x"}},
        {"UTF-16 yields nothing", std::string("S\0t\0r\0", 6) + "StringInfo", {}},
        {"UTF-8 is taken as bytes",
         "StringInfo\n ID \"IDS_A\"\n Value \"\xe8\xa1\xa8\"\n",
         {"IDS_A=\xe8\xa1\xa8"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(load(c.content), c.entries) << c.name;
    }
}

TEST(StrFile, Dequoting)
{
    const CodePage cp;
    struct Case {
        std::string after, value;
    };
    // Quotes are removed only from a non-empty quoted text, or when "" is all there is: "abc" xyz
    // gives abc, but "" xyz stays as it is. An opening quote without a partner is kept. In the
    // last case 0x5C is the second byte of a Shift-JIS character and not a backslash.
    const Case cases[] = {
        {"\"abc\"", "abc"},
        {"\"\"", ""},
        {"\"a\"\"b\"", "a\"b"},
        {"\"\"\"\"", "\""},
        {"\"abc\" xyz", "abc"},
        {"abc", "abc"},
        {"\"abc", "\"abc"},
        {"\"\" xyz", "\"\" xyz"},
        {"\"  two words  \"", "  two words  "},
        {"\"\x95\x5c\"", "\x95\x5c"},
    };
    for (const Case& c : cases) {
        // Blanks and tabs before the keyword and around the value are added here, so each case
        // also checks trimming. Blanks inside the quotes must survive it.
        EXPECT_EQ(quotedValueOf(" \tValue \t " + c.after + " \t", cp), c.value) << c.after;
    }
    // A keyword with nothing after it gives an empty value.
    EXPECT_EQ(quotedValueOf("\tID", cp), "");
    EXPECT_EQ(quotedValueOf("Value\t\"x\"", cp), "");  // a TAB is not the space
}

TEST(StrFile, WrittenTextsReadBackUnchanged)
{
    TempDir dir;
    const CodePage cp;
    EntryList list;
    // Texts that break easily on the way: quotes in both ID and text, which are doubled when
    // written and halved when read, blanks at the ends, which only the quotes protect, and
    // double-byte characters with 0x5C as second byte.
    for (const char* line : {"IDS_\"Q\"=say \"hi\"", "IDS_B=  blanks\tand tab  ", "IDS_C=\x95\x5c\x8e\xa6",
                             "\x82\x60\x82\x61=full-width ID"}) {
        list.append(line);
    }
    RecordingFeedback feedback;
    writeStrEntries(dir.path("out.str"), list, feedback);
    EntryList back;
    appendStrEntries(dir.path("out.str"), back, cp);
    // Stops the test on a different count, since the loop below uses the same index in both lists.
    ASSERT_EQ(back.count(), list.count());
    for (std::size_t i = 0; i < list.count(); ++i) {
        EXPECT_EQ(back.lineAt(i), list.lineAt(i));
    }
}

TEST(StrFile, EmptyListWritesTheHeaderAlone)
{
    TempDir dir;
    RecordingFeedback feedback;
    writeStrEntries(dir.path("out.str"), EntryList(), feedback);
    EXPECT_EQ(test::readFile(dir.path("out.str")), "TXT\r\nNumStrings 0\r\n");
}

TEST(StrFile, NothingThereOrAFolderIsNoFailure)
{
    TempDir dir;
    const CodePage cp;
    EntryList list;
    // An entry already in the list shows that reading nothing neither clears it nor adds to it.
    list.append("kept=1");
    appendStrEntries(dir.path("none.str"), list, cp);
    appendStrEntries(dir.path(""), list, cp);
    EXPECT_EQ(list.count(), 1u);
}

TEST(StrFile, LongLinesAcrossReadBlocks)
{
    // 3 << 20 is 3,145,728 characters in a single line, which must arrive uncut.
    const std::string text(3 << 20, 'x');
    EXPECT_EQ(load("StringInfo\n ID \"IDS_LONG\"\n Value \"" + text + "\"\n"),
              std::vector<std::string>{"IDS_LONG=" + text});
}

// Lines that straddle blocks, line ends split between them (CR in one, LF in the next), a
// buffer that grows block by block and a Ctrl+Z in a later block read as in one block.
TEST(StrFile, SmallBlocksReadAsOneBlock)
{
    const CodePage cp;
    TempDir dir;
    // The first value is longer than the largest block size tried below, so it spans several
    // blocks. The block for "C" stands after the Ctrl+Z and is therefore missing from the expected
    // entries.
    const std::string path = dir.write(
        "t.str", "TXT\r\nStringInfo\r\n\tID     \"IDS_A\"\r\n\tValue  \"a\rb" + std::string(40, 'c') +
                     "\"\r\nStringInfo\n ID \"IDS_B\"\n Value \"\x95\x5c\"\r\n\x1aStringInfo\n ID \"C\"\n "
                     "Value \"c\"\n");
    const std::vector<std::string> expected = {"IDS_A=ab" + std::string(40, 'c'), "IDS_B=\x95\x5c"};
    // Checks the default block size first, so a later failure points to the seams between small
    // blocks.
    ASSERT_EQ(load(test::readFile(path)), expected);
    // With size 1 each CR and LF arrives in a block of its own; sizes up to 9 shift the seams
    // through the lines.
    for (std::size_t blockSize = 1; blockSize <= 9; ++blockSize) {
        std::vector<std::string> lines;
        readStrFile(
            path, cp,
            [&lines](std::string_view id, std::string_view text) {
                // The views own no bytes, so both parts are copied into a string before the
                // callback returns.
                lines.push_back(std::string(id) + "=" + std::string(text));
            },
            blockSize);
        EXPECT_EQ(lines, expected) << "blocks of " << blockSize;
    }
}

}  // namespace
}  // namespace quillane
