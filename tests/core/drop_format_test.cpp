// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "files/drop_format.h"
#include "support/temp_dir.h"

namespace quillane {
namespace {

// Checks that a dropped file's format is decided from its leading content, with delimited text as
// the answer for whatever is neither XLIFF nor PO. The first test writes small samples, some with
// a byte-order mark or in UTF-16, and asks for the format of each. The second runs the same
// function over stored test files, to catch a rule that grows too greedy.
TEST(DropFormat, IsToldByTheFirstBytes)
{
    struct Case {
        std::string content;
        DropFormat format;
    };
    // UTF-16 samples pass their length, since a plain literal would end at its first zero byte: 2
    // bytes of mark and 5 characters of 2 give 12.
    const Case cases[] = {
        {"<?xml version=\"1.0\"?><xliff/>", DropFormat::Xliff},
        {"<xliff version=\"1.2\">", DropFormat::Xliff},
        {"\xEF\xBB\xBF  \r\n\t\n <?xml version=\"1.0\"?>", DropFormat::Xliff},
        {std::string("\xFF\xFE<\0?\0x\0m\0l\0", 12), DropFormat::Xliff},
        {std::string("\xFE\xFF\0 \0<\0x\0l\0i\0f\0f", 16), DropFormat::Xliff},
        {"msgid \"\"\nmsgstr \"\"\n", DropFormat::Po},
        {"\n# translator\n#, fuzzy\n\r\nmsgctxt \"IDS_A\"\n", DropFormat::Po},
        {"# comment\n<?xml version=\"1.0\"?>", DropFormat::Delimited},  // XML after a comment line
        {"<html>", DropFormat::Delimited},
        {" msgid \"x\"", DropFormat::Delimited},  // a PO keyword starts its line
        {"msgid x", DropFormat::Delimited},
        {"msgstr \"x\"", DropFormat::Delimited},
        {"IDS_A,old,new\nmsgid \"x\"", DropFormat::Delimited},
        {"# only comments\n", DropFormat::Delimited},
        {"", DropFormat::Delimited},
        {std::string("\xFF\xFEI\0D\0S\0", 8), DropFormat::Delimited},
    };
    const test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(dropFormatOf(dir.write("drop", c.content)), c.format);
    }
}

// Every STR and delimited file of the tests' data and the fuzzers' corpora is read as before:
// none is taken for XLIFF or PO.
TEST(DropFormat, TakesNoFileOfTheTestsForXliffOrPo)
{
    // The macro must name the data folder without a trailing slash, or parent_path would only
    // strip the slash.
    const std::filesystem::path tests = std::filesystem::path(QUILLANE_TEST_DATA).parent_path();
    int files = 0;
    for (const char* folder : {"data", "fuzz/corpus/read_str_file", "fuzz/corpus/parse_delimited_text",
                               "fuzz/corpus/read_dropped_files"}) {
        for (const auto& entry : std::filesystem::directory_iterator(tests / folder)) {
            SCOPED_TRACE(entry.path().string());
            EXPECT_EQ(dropFormatOf(entry.path().string()), DropFormat::Delimited);
            ++files;
        }
    }
    // Keeps the loop from passing on nearly empty folders.
    EXPECT_GT(files, 100);
}

}  // namespace
}  // namespace quillane
