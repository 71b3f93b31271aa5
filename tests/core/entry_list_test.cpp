// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "files/entry_list.h"
#include "platform/code_page.h"
#include "platform/text_comparison.h"
#include "support/entry_lines.h"
#include "support/expect_failure.h"

namespace quillane {
namespace {

using test::linesOf;

// Checks how an EntryList splits lines of the form id=text, edits them in place, rejects positions
// past its end and sorts itself. The tests fill a list with append, change it and read it back by
// position or as whole lines through linesOf, so a lost separator or a moved entry shows up as
// well as a wrong text. Two of them sort one list repeatedly, because a later sort has to notice
// edits and a different comparison.
TEST(EntryList, SplitsAtTheFirstEquals)
{
    struct Case {
        std::string line, id, text;
    };
    // The last case has a double-byte character whose second byte is 0x5C, the ASCII backslash; it
    // must come through unchanged on both sides of the separator.
    const Case cases[] = {{"A=B=C", "A", "B=C"},
                          {"=abc", "", "abc"},
                          {"IDS_X=", "IDS_X", ""},
                          {"\x95\x5c=\x95\x5c", "\x95\x5c", "\x95\x5c"}};
    for (const Case& c : cases) {
        EntryList list;
        list.append(c.line);
        EXPECT_EQ(list.idAt(0), c.id);
        EXPECT_EQ(list.textAt(0), c.text);
    }
}

TEST(EntryList, ReplacesTextKeepingIdAndPosition)
{
    EntryList list;
    list.append("ids_x=old");
    list.append("IDS_Y=y");
    list.replaceTextAt(0, "new");
    list.replaceTextAt(1, "");
    EXPECT_EQ(linesOf(list), (std::vector<std::string>{"ids_x=new", "IDS_Y="}));
}

TEST(EntryList, TakesTextsFromItself)
{
    EntryList list;
    list.append("a=first");
    list.append("b=second");
    for (int i = 0; i < 1000; ++i) {  // enough to move the lines' buffer more than once
        // Each argument comes from the list being changed, so the result must be right even if the
        // call moves the storage behind it.
        list.replaceTextAt(0, list.textAt(1));
        list.append(list.lineAt(1));
        list.append(list.idAt(0), list.textAt(1));
    }
    // Round i fills positions 2i + 2 and 2i + 3, so the last round, i = 999, fills 2000 and 2001.
    EXPECT_EQ(list.lineAt(0), "a=second");
    EXPECT_EQ(list.lineAt(2000), "b=second");
    EXPECT_EQ(list.lineAt(2001), "a=second");
    EXPECT_EQ(list.count(), 2002u);
}

TEST(EntryList, PositionOutsideFails)
{
    EntryList list;
    list.append("a=1");
    EXPECT_FAILURE(list.idAt(1), "リストのインデックスが範囲を超えています (1)");
    EXPECT_FAILURE(list.replaceTextAt(5, "x"), "リストのインデックスが範囲を超えています (5)");
}

TEST(EntryList, SortsWholeLinesIgnoringCase)
{
    const CodePage cp;
    const TextComparison cmp(cp, "ja");
    EntryList list;
    for (const char* line : {"ids_b=1", "IDS_A=z", "IDS_A=a"}) {
        list.append(line);
    }
    list.sortByLines(cmp);
    EXPECT_EQ(linesOf(list), (std::vector<std::string>{"IDS_A=a", "IDS_A=z", "ids_b=1"}));

    // A change after sorting makes the next sort count again.
    list.replaceTextAt(0, "zz");
    // "IDS_A=zz" now belongs after "IDS_A=z", so reusing the earlier order would fail here.
    list.sortByLines(cmp);
    EXPECT_EQ(linesOf(list), (std::vector<std::string>{"IDS_A=z", "IDS_A=zz", "ids_b=1"}));
    list.append("IDS_0=0");
    list.sortByLines(cmp);
    EXPECT_EQ(linesOf(list), (std::vector<std::string>{"IDS_0=0", "IDS_A=z", "IDS_A=zz", "ids_b=1"}));

    EntryList single;
    single.append("x=1");
    single.sortByLines(cmp);
    EXPECT_EQ(linesOf(single), std::vector<std::string>{"x=1"});
}

TEST(EntryList, SortsAgainForAnotherComparisonMadeInThePlaceOfTheFirst)
{
    // Danish collates "aa" as "å", after "z"; the two comparisons share one address.
    const CodePage cp;
    std::optional<TextComparison> cmp;
    cmp.emplace(cp, "ja");
    EntryList list;
    for (const char* line : {"b=1", "aa=2"}) {
        list.append(line);
    }
    list.sortByLines(*cmp);
    EXPECT_EQ(linesOf(list), (std::vector<std::string>{"aa=2", "b=1"}));
    cmp.emplace(cp, "da");
    list.sortByLines(*cmp);
    EXPECT_EQ(linesOf(list), (std::vector<std::string>{"b=1", "aa=2"}));
}

}  // namespace
}  // namespace quillane
