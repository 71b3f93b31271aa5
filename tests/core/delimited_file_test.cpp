// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "files/delimited_file.h"
#include "files/entry_list.h"
#include "platform/code_page.h"
#include "support/entry_lines.h"
#include "support/expect_failure.h"
#include "support/temp_dir.h"

namespace quillane {
namespace {

using test::linesOf;
using test::TempDir;
using Lines = std::vector<std::string>;
using namespace std::string_view_literals;

Lines parse(std::string_view content)
{
    const CodePage cp(932);
    EntryList list;
    parseDelimitedText(content, list, cp);
    return linesOf(list);
}

TEST(DelimitedFile, CutsEachLineIntoItsEntry)
{
    struct Case {
        std::string line;
        Lines entries;
    };
    const Case cases[] = {
        {"IDS_A,old,new", {"IDS_A=new"}},
        {",find,put", {"find=put"}},
        {"IDS_B,old", {"IDS_B="}},
        {"IDS_C", {"IDS_C="}},
        {"a,b,c,d", {"a=c"}},  // only three fields count
        {",x,", {"x="}},
        {",,", {}},
        {"\"IDS_D\",\"a, b\",\"c \"\"d\"\"\"", {"IDS_D=c \"\"d\"\""}},  // doubled quotes stay
        {"\"IDS_E\",\"old\",\"\"", {"IDS_E="}},
        {"IDS_F, old, new", {"IDS_F= new"}},  // blanks belong to the fields
        {" IDS_G,old,new", {" IDS_G=new"}},
        {" ,x,y", {" =y"}},  // a field 1 of blanks is not empty
        {",  ,new", {"  =new"}},
        {",x,   ", {"x="}},                            // blanks at the end of the line end it
        {"\"IDS_H\" ,old,new", {"IDS_H\" ,old,ne="}},  // no comma right after the closing quote
        {"\"IDS_J\",\"a\",\"b\"  ", {"IDS_J=b\" "}},
        {"\"IDS_K\",\"a\",\"bc", {"IDS_K=b"}},       // the last character is taken for a quote
        {"\"IDS_M\",\"x\"\",y\",z", {"IDS_M=y\""}},  // a doubled quote before a comma closes
        {"\"", {}},
        {"A=B,x,y", {"A=B=y"}},  // the ID ends at its first "="
        {"// IDS_I,old,new", {}},
        {" \t// IDS_I,old,new", {}},
        {"IDS_L,a // b,c", {"IDS_L=c"}},  // "//" after the first field is text
        {"", {}},
        {"  \t ", {}},
        {"IDS_Z,,x\x1Ay", {"IDS_Z=x\x1Ay"}},  // Ctrl+Z is an ordinary character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.line), c.entries) << c.line;
    }
}

TEST(DelimitedFile, CutsOnCharactersOfTheCodePage)
{
    struct Case {
        std::string line;
        Lines entries;
    };
    const Case cases[] = {
        {"IDS_S,\x95\x5c,\x83\x5c\x95\x5c", {"IDS_S=\x83\x5c\x95\x5c"}},  // trail bytes 0x5C stay
        {"\"IDS_T\",\"a\",\"\x95\x5c\x95\x5c", {"IDS_T=\x95\x5c"}},       // a whole character goes
        {"\x82\x60\x82\x61,,\x82\x81", {"\x82\x60\x82\x61=\x82\x81"}},    // full-width letters
        {"IDS_U\x81,x,y", {"IDS_U?=y"}},          // a lead byte without its trail: "?", comma kept
        {"IDS_V,,\xED\x40", {"IDS_V=\xFA\x5C"}},  // a character with two codes takes the encoder's
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.line), c.entries) << c.line;
    }
}

TEST(DelimitedFile, CutsLinesAtEveryLineEndAndStopsAtAZeroByte)
{
    EXPECT_EQ(parse("IDS_A,,1\r\nIDS_B,,2\nIDS_C,,3\rIDS_D,,4\r\n"),
              (Lines{"IDS_A=1", "IDS_B=2", "IDS_C=3", "IDS_D=4"}));
    EXPECT_EQ(parse("IDS_A,,1\n\r\n\nIDS_A,,2"), (Lines{"IDS_A=1", "IDS_A=2"}));  // duplicates stay
    EXPECT_EQ(parse("IDS_A,,1\nIDS_B,,2\0\nIDS_C,,3"sv), (Lines{"IDS_A=1", "IDS_B=2"}));
}

TEST(DelimitedFile, ForeignEncodingsGiveWhatTheirBytesSay)
{
    // UTF-16: the bytes before the first zero byte, undecodable ones as "?".
    EXPECT_EQ(parse("\xFF\xFEI\0D\0S\0_\0A\0,\0,\0x\0"sv), (Lines{"??I="}));
    // A UTF-8 byte-order mark belongs to the first field, so that line is no comment.
    EXPECT_EQ(parse("\xEF\xBB\xBF// c,d,e\nIDS_A,,x"), (Lines{"?\xBF// c=e", "IDS_A=x"}));
}

TEST(DelimitedFile, LoadsAFileIntoAnEmptiedList)
{
    TempDir dir;
    const CodePage cp(932);
    EntryList list = test::listOf({"OLD=entry"});
    loadDelimitedFile(dir.write("drop.csv", "IDS_A,old,new\r\n,find,put\r\n"), list, cp);
    EXPECT_EQ(linesOf(list), (Lines{"IDS_A=new", "find=put"}));
}

TEST(DelimitedFile, FileThatCannotBeOpenedFailsWithItsFullPath)
{
    TempDir dir;
    const CodePage cp(932);
    EntryList list = test::listOf({"OLD=entry"});
    const std::string missing = dir.path("missing.csv");
    EXPECT_FAILURE(loadDelimitedFile(missing, list, cp),
                   "ファイル \"" + missing + "\" は開けません。指定されたファイルが見つかりません");
    EXPECT_TRUE(list.empty());

    EXPECT_FAILURE(loadDelimitedFile(dir.path(""), list, cp),
                   "ファイル \"" + dir.path("") + "\" は開けません。指定されたパスはフォルダーです");

    const std::string relative = "quillane-no-such-file.csv";
    EXPECT_FAILURE(loadDelimitedFile(relative, list, cp),
                   "ファイル \"" + (std::filesystem::current_path() / relative).string() +
                       "\" は開けません。指定されたファイルが見つかりません");
}

}  // namespace
}  // namespace quillane
