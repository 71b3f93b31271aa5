#include <gtest/gtest.h>

#include <optional>

#include "files/entry_index.h"
#include "files/entry_list.h"
#include "platform/code_page.h"
#include "platform/text_comparison.h"
#include "support/entry_lines.h"
#include "support/expect_failure.h"

namespace quillane {
namespace {

using test::linesOf;

TEST(EntryList, SplitsAtTheFirstEquals)
{
    struct Case {
        std::string line, id, text;
    };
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
        list.replaceTextAt(0, list.textAt(1));
        list.append(list.lineAt(1));
        list.append(list.idAt(0), list.textAt(1));
    }
    EXPECT_EQ(list.lineAt(0), "a=second");
    EXPECT_EQ(list.lineAt(2000), "b=second");
    EXPECT_EQ(list.lineAt(2001), "a=second");
    EXPECT_EQ(list.count(), 2002u);
}

TEST(EntryList, DeleteMovesLaterEntriesUp)
{
    EntryList list;
    for (const char* line : {"a=1", "b=2", "c=3"}) {
        list.append(line);
    }
    list.deleteAt(0);
    EXPECT_EQ(linesOf(list), (std::vector<std::string>{"b=2", "c=3"}));
}

TEST(EntryList, PositionOutsideFails)
{
    EntryList list;
    list.append("a=1");
    EXPECT_FAILURE(list.idAt(1), "リストのインデックスが範囲を超えています (1)");
    EXPECT_FAILURE(list.deleteAt(5), "リストのインデックスが範囲を超えています (5)");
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

TEST(EntryIndex, FindsTheFirstUntakenEqualId)
{
    const CodePage cp;
    const TextComparison cmp(cp, "ja");
    EntryList list;
    for (const char* line : {"IDS_A=x", "=empty id", "ids_a=y", "\x82\x60=full-width A"}) {
        list.append(line);
    }
    const EntryIndex index(list, cmp);
    EXPECT_EQ(index.find("ids_a"), 0u);
    EXPECT_EQ(index.find(""), 1u);
    EXPECT_EQ(index.find("\x82\x81"), 3u);     // full-width "ａ" matches full-width "Ａ"
    EXPECT_EQ(index.find("A"), std::nullopt);  // ... but not half-width "A"
    EXPECT_EQ(index.find("IDS_B"), std::nullopt);

    EntryIndex consumed(list, cmp);
    consumed.take(0);
    EXPECT_EQ(consumed.find("IDS_A"), 2u);
    consumed.take(2);
    EXPECT_EQ(consumed.find("IDS_A"), std::nullopt);
}

// Looking up many IDs at once takes the same entries as find and take one ID after another;
// the IDs repeat (in other letter case too) so that later ones find the earlier taken, and
// there are more of them than the batch asks for ahead.
TEST(EntryIndex, TakeEachTakesWhatFindAndTakeWouldOneByOne)
{
    const CodePage cp;
    const TextComparison cmp(cp, "ja");
    EntryList list;
    std::vector<std::string> ids;
    for (int i = 0; i < 300; ++i) {
        list.append("IDS_" + std::to_string(i % 97) + "=" + std::to_string(i));
        ids.push_back((i % 2 == 0 ? "ids_" : "IDS_") + std::to_string(i * 7 % 131));
    }
    EntryIndex oneByOne(list, cmp);
    EntryIndex batch(list, cmp);
    const EntryIndex::Matches matches =
        batch.takeEach(ids.size(), [&ids](std::size_t i) -> std::string_view { return ids[i]; });

    ASSERT_EQ(matches.taken.size(), ids.size());
    ASSERT_EQ(matches.named.size(), ids.size());
    std::size_t taken = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto found = oneByOne.find(ids[i]);
        EXPECT_EQ(matches.taken[i], found ? *found : EntryIndex::kNoEntry) << ids[i];
        if (found) {
            oneByOne.take(*found);
            ++taken;
        }
        const bool named = i * 7 % 131 < 97;
        EXPECT_EQ(matches.named[i], named) << ids[i];
    }
    EXPECT_GT(taken, 0u);
    EXPECT_LT(taken, ids.size());
    for (std::size_t position = 0; position < list.count(); ++position) {
        EXPECT_EQ(batch.isTaken(position), oneByOne.isTaken(position));
    }
}

}  // namespace
}  // namespace quillane
