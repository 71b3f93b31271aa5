// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/expect_failure.h"
#include "support/temp_dir.h"

namespace quillane {
namespace {

// Checks reading and writing of INI-style settings, first on text held in memory and then through
// files. Lookups ignore the case of section and key names, trim blanks around a value and fall
// back to the caller's default when the key is not found. Writing returns the whole content with
// one key line changed or added and leaves the other bytes as they were. SettingsFile applies the
// same rules to a path, where a failed read gives the default but a failed write is reported.
TEST(SettingsValue, ReadsKeysOfTheirOwnSectionOnly)
{
    const std::string content =
        "; remembered names\r\n"
        "Last Openfile=outside\r\n"
        "[Other]\r\n"
        "Last Openfile=other section\r\n"
        "[file section]\r\n"
        "  last openfile  =  /home/user/table one.str  \r\n"
        "Last Savefile=\r\n"
        "Quoted=\"  kept blanks  \"\r\n"
        "[Text Section]\r\n"
        "CodePage=1252\r\n";
    // The key also stands before the first section and in [Other]; neither of those values may be
    // returned. The blank inside the path stays, the ones around it go.
    EXPECT_EQ(readSettingsValue(content, "File Section", "Last Openfile", "-"), "/home/user/table one.str");
    // A key that is present with nothing after "=" gives an empty value, not the default.
    EXPECT_EQ(readSettingsValue(content, "File Section", "Last Savefile", "-"), "");
    // Quotes are removed after trimming, which is how a value can keep blanks at its ends.
    EXPECT_EQ(readSettingsValue(content, "File Section", "Quoted", "-"), "  kept blanks  ");
    EXPECT_EQ(readSettingsValue(content, "File Section", "CodePage", "-"), "-");
    EXPECT_EQ(readSettingsValue(content, "Text Section", "CodePage", "-"), "1252");
    EXPECT_EQ(readSettingsValue(content, "Missing", "Last Openfile", "-"), "-");
}

TEST(SettingsValue, DamagedContentGivesTheDefault)
{
    // The second text starts with a NUL, so its length of 19 is given explicitly. It has a header
    // without its closing bracket and a line without a key name; the third text has the key but no
    // "=".
    for (std::string content : {std::string(), std::string("\0\xff[File Section\n=x\n", 19),
                                std::string("[File Section]\nLast Openfile\n")}) {
        EXPECT_EQ(readSettingsValue(content, "File Section", "Last Openfile", "dflt"), "dflt");
    }
}

// The name becomes part of the generated test's name, so it is limited to characters GoogleTest
// accepts there, such as letters and digits.
struct WriteCase {
    const char* name;
    std::string before;
    std::string after;
};

class SettingsWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(SettingsWrite, ChangesOnlyTheKeyLine)
{
    EXPECT_EQ(writeSettingsValue(GetParam().before, "File Section", "Last Openfile", "/tmp/a.str"),
              GetParam().after);
}

// An added line takes over the line end in use, LF or CR LF; empty content gets CR LF. A new key
// goes directly after the section's last key, before the blank line that follows. If the content
// lacked a final line end, it still lacks one after a key is added. A lone CR at the end is
// completed to CR LF and not doubled: "s\r" continues as "s\r\n".
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsWrite,
    testing::Values(
        WriteCase{"NewFile", "", "[File Section]\r\nLast Openfile=/tmp/a.str\r\n"},
        WriteCase{"ReplacedWhereItStands", "[File Section]\r\nlast openfile = old \r\nLast Savefile=s\r\n",
                  "[File Section]\r\nLast Openfile=/tmp/a.str\r\nLast Savefile=s\r\n"},
        WriteCase{"AddedAfterTheSectionsLastKey", "[File Section]\nLast Savefile=s\n\n[Next]\nx=1\n",
                  "[File Section]\nLast Savefile=s\nLast Openfile=/tmp/a.str\n\n[Next]\nx=1\n"},
        WriteCase{"AddedToASectionAtTheEndWithoutLineEnd", "[File Section]\r\nLast Savefile=s",
                  "[File Section]\r\nLast Savefile=s\r\nLast Openfile=/tmp/a.str"},
        WriteCase{"AddedAfterALastLineEndingInACarriageReturn", "[File Section]\r\nLast Savefile=s\r",
                  "[File Section]\r\nLast Savefile=s\r\nLast Openfile=/tmp/a.str"},
        WriteCase{"SectionAppendedAfterALastLineEndingInACarriageReturn", "[Other]\r\nx=1\r",
                  "[Other]\r\nx=1\r\n[File Section]\r\nLast Openfile=/tmp/a.str\r\n"},
        WriteCase{"SectionAppendedKeepingTheRest",
                  "; comment \xe6\x97\xa5\r\n[Other]\r\nLast Openfile=keep\r\n\x01\xfe junk",
                  "; comment \xe6\x97\xa5\r\n[Other]\r\nLast Openfile=keep\r\n\x01\xfe junk\r\n"
                  "[File Section]\r\nLast Openfile=/tmp/a.str\r\n"},
        WriteCase{"FirstOfTwoSectionsOfTheSameName",
                  "[File Section]\nA=1\n[File Section]\nLast Openfile=second\n",
                  "[File Section]\nA=1\nLast Openfile=/tmp/a.str\n[File Section]\nLast Openfile=second\n"}),
    [](const testing::TestParamInfo<WriteCase>& testCase) { return std::string(testCase.param.name); });

TEST(SettingsValue, ALineBreakCannotStartALineOfItsOwn)
{
    // CR and LF are dropped from the value without a blank in their place, so "[Evil]" stays
    // inside K's line and opens no section.
    std::string content = writeSettingsValue("", "S", "K", "a\r\n[Evil]\nb");
    EXPECT_EQ(content, "[S]\r\nK=a[Evil]b\r\n");
}

TEST(SettingsFile, RoundTripThroughAFile)
{
    test::TempDir dir;
    SettingsFile settings(dir.path("quillane.ini"));
    // The file does not exist yet, which reads like a missing key.
    EXPECT_EQ(settings.read("File Section", "Last Openfile"), "");

    settings.write("File Section", "Last Openfile", "/data/日本語 table.str");
    settings.write("File Section", "Last Savefile", "");
    EXPECT_EQ(test::readFile(settings.path()),
              "[File Section]\r\nLast Openfile=/data/日本語 table.str\r\nLast Savefile=\r\n");
    // Fresh objects are used, so the values have to come from the file and not from anything the
    // writing object may remember.
    EXPECT_EQ(SettingsFile(settings.path()).read("File Section", "Last Openfile"), "/data/日本語 table.str");
    // The stored empty value wins over the default "x".
    EXPECT_EQ(SettingsFile(settings.path()).read("File Section", "Last Savefile", "x"), "");
}

TEST(SettingsFile, ReadingAFolderGivesTheDefault)
{
    test::TempDir dir;
    EXPECT_EQ(SettingsFile(dir.path("")).read("File Section", "Last Openfile", "d"), "d");
}

TEST(SettingsFile, WriteFailuresNameTheFile)
{
    test::TempDir dir;
    // The file's folder is missing as well, and writing does not create it.
    const std::string missingFolder = dir.path("missing/quillane.ini");
    EXPECT_FAILURE(SettingsFile(missingFolder).write("S", "K", "v"), missingFolder + " に書き込めません");

    const std::string readOnly = dir.write("readonly.ini", "[S]\r\nK=old\r\n");
    chmod(readOnly.c_str(), 0444);
    EXPECT_FAILURE(SettingsFile(readOnly).write("S", "K", "v"), readOnly + " に書き込めません");
    // The failed write must leave the old content complete, neither emptied nor partly replaced.
    EXPECT_EQ(test::readFile(readOnly), "[S]\r\nK=old\r\n");
}

}  // namespace
}  // namespace quillane
