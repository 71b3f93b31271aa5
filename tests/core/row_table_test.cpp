// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <stdexcept>
#include <tuple>

#include "platform/code_page.h"
#include "table/compare_rows.h"
#include "table/row_table.h"

namespace quillane {
namespace {

// Builds small RowTables through their public calls and checks the order, numbers and selection
// that come out. Most checks read table.rows() in its current order and compare one projection of
// it, IDs or formatted numbers, with a literal list. A row's number and selected flag travel with
// it through sorts and deletions, which is why a position and a number soon differ. The sort tests
// hold the table against the text comparison functions, so a change to the sort order has to be
// made on both sides.
std::vector<std::string> ids(const RowTable& table)
{
    std::vector<std::string> result;
    for (const Row& row : table.rows()) {
        result.push_back(row.id);
    }
    return result;
}

// Yields the padded text and not the integer, so an expected value needs its leading blanks:
// number 1 reads "   1".
std::vector<std::string> numbers(const RowTable& table)
{
    std::vector<std::string> result;
    for (const Row& row : table.rows()) {
        result.push_back(formatRowNumber(row.number));
    }
    return result;
}

TEST(RowTable, RowNumbersAreFormattedOnceAndNeverRenumbered)
{
    // Numbers are right-aligned to four characters. A fifth digit widens the text and nothing is
    // cut off, which later decides how 10000 sorts.
    EXPECT_EQ(formatRowNumber(1), "   1");
    EXPECT_EQ(formatRowNumber(42), "  42");
    EXPECT_EQ(formatRowNumber(9999), "9999");
    EXPECT_EQ(formatRowNumber(10000), "10000");

    const CodePage cp;
    RowTable table(cp);
    for (const char* id : {"a", "b", "c", "d", "e"}) {
        table.append(id, "");
    }
    // Index 1 holds "b" with number 2. Deleting it leaves the gap 1, 3, 4, 5, since the remaining
    // rows are not renumbered.
    table.at(1).selected = true;
    table.deleteSelected();
    table.append("f", "", RowStatus::Added);  // the count after the append: 5 again
    EXPECT_EQ(numbers(table), (std::vector<std::string>{"   1", "   3", "   4", "   5", "   5"}));
    // Each row keeps its number; the two fives in either order.
    table.sortByKey({Column::RowNumber, SortDirection::Descending});
    EXPECT_EQ(numbers(table), (std::vector<std::string>{"   5", "   5", "   4", "   3", "   1"}));
    const std::vector<std::string> sorted = ids(table);
    // "e" and "f" both carry number 5, so the first two places are compared as a set. The other
    // rows have distinct numbers and must stand in exact order.
    EXPECT_EQ(std::set<std::string>(sorted.begin(), sorted.begin() + 2), (std::set<std::string>{"e", "f"}));
    EXPECT_EQ(std::vector<std::string>(sorted.begin() + 2, sorted.end()),
              (std::vector<std::string>{"d", "c", "a"}));
}

TEST(RowTable, NumbersSortAsTextAboveNineThousand)
{
    const CodePage cp;
    RowTable table(cp);
    // Numbers run from 1 to 12345, so four-character and five-character texts meet in one sort.
    for (int i = 0; i < 12345; ++i) {
        table.append("x", "");
    }
    table.sortByKey({Column::RowNumber, SortDirection::Ascending});
    const std::vector<std::string> sorted = numbers(table);
    // Gives the position of a number's text in the sorted list, or the list's size when it is
    // absent.
    const auto at = [&](const std::string& number) {
        return std::find(sorted.begin(), sorted.end(), number) - sorted.begin();
    };
    // "1000" is a prefix of "10000" and the shorter text goes first, so they are neighbours. The
    // texts "10000" to "10009" then stand between "1000" and "1001".
    EXPECT_EQ(at("1000") + 1, at("10000"));
    EXPECT_EQ(at("10009") + 1, at("1001"));
    // As text "12345" is below "9999", because "1" is below "9".
    EXPECT_LT(at("12345"), at("9999"));
    // The blank (0x20) is below the digits (0x30 and up), so padded numbers lead the ascending
    // order.
    EXPECT_EQ(sorted.front(), "   1");
}

TEST(RowTable, RowNumberOrderIsTheOrderOfTheNumbersTexts)
{
    // Values on both sides of the points where the text gains a character, with negatives, whose
    // sign takes up one place of the padding. The vector hides the numbers function above.
    std::vector<std::int32_t> numbers = {INT32_MIN, -1000000, -10000, -9999, -1000,    -999, -10,
                                         -1,        0,        1,      9,     10,       999,  1000,
                                         9999,      10000,    10001,  99999, INT32_MAX};
    // A fixed seed gives the same values on each run, so a failing pair can be reproduced.
    std::mt19937 random(11);
    for (int i = 0; i < 200; ++i) {
        // The generator yields 32 unsigned bits; the cast spreads them over negative and positive
        // numbers.
        numbers.push_back(static_cast<std::int32_t>(random()));
    }
    // The 219 values are paired with each other in both orders and with themselves, so equality
    // and antisymmetry are covered too.
    for (const std::int32_t a : numbers) {
        for (const std::int32_t b : numbers) {
            const int byText = compareSortTexts(formatRowNumber(a), formatRowNumber(b));
            const std::uint64_t x = rowNumberOrder(a);
            const std::uint64_t y = rowNumberOrder(b);
            // Both results are reduced to -1, 0 or 1 before they are compared. Subtracting the
            // unsigned keys would wrap, and a text comparison is only read by its sign. For 9999
            // and 10000 both sides must give 1, since "9999" is the greater text.
            ASSERT_EQ((x > y) - (x < y), (byText > 0) - (byText < 0)) << a << " " << b;
        }
    }
}

TEST(RowTable, ComparesBytesFoldingOnlyAsciiLetters)
{
    EXPECT_LT(compareSortTexts("IDSa", "IDS_A"), 0);  // "A" (0x41) is below "_" (0x5F)
    EXPECT_EQ(compareSortTexts("ids_c", "IDS_C"), 0);
    EXPECT_LT(compareSortTexts("ab", "abc"), 0);
    EXPECT_GT(compareSortTexts("\x83\x76", "\x83\x55"),
              0);  // a trail byte "v" folds like a letter: 0x56 > 0x55
    // This line tells folding from plain bytes: unfolded, 0x76 would be above 0x57, but folded to
    // 0x56 it is below.
    EXPECT_LT(compareSortTexts("\x83\x76", "\x83\x57"), 0);
}

TEST(RowTable, SortByKeyOrdersAsCompareRowsOnRandomRows)
{
    // Fields share long prefixes and differ in case, length and in bytes around the letters.
    const CodePage cp;
    RowTable table(cp);
    std::mt19937 random(7);
    // The explicit length of 11 keeps the NUL byte and the two bytes after it; without it the
    // string would end after "{".
    const std::string alphabet = std::string("aAzZ_[`{\x00\x83\x76", 11);
    // Takes up to 17 characters of the common prefix and adds 0 to 11 random bytes, so many
    // comparisons are decided late in the text or by length alone.
    const auto randomText = [&](std::size_t prefix) {
        std::string text = std::string("IDS_COMMON_PREFIX").substr(0, prefix);
        for (std::size_t n = random() % 12; n > 0; --n) {
            text += alphabet[random() % alphabet.size()];
        }
        return text;
    };
    for (int i = 0; i < 2000; ++i) {
        // The reference is used up before the next append, which may move the rows. C++ leaves the
        // evaluation order of the arguments open, so the generated rows can differ between
        // compilers; the checks below do not depend on their contents.
        Row& row = table.append(randomText(random() % 18), randomText(random() % 3),
                                static_cast<RowStatus>(random() % 5));
        row.previous = randomText(random() % 10);
        // Replaces the number given by append, so that numbers can repeat and are unrelated to the
        // position.
        row.number = static_cast<std::int32_t>(random() % 20000);
    }
    // Every row comes out of each sort whole, exactly once, and undoing the sort puts each
    // one back where it was.
    const auto rowsInOrder = [](const RowTable& rows) {
        std::vector<std::tuple<std::int32_t, RowStatus, std::string, std::string, std::string>> fields;
        for (const Row& row : rows.rows()) {
            fields.emplace_back(row.number, row.status, row.id, row.text, row.previous);
        }
        return fields;
    };
    // Sorting the copied fields removes the table's order from the comparison. A lost, doubled or
    // mixed-up row still changes the result.
    const auto allRows = [&] {
        auto rows = rowsInOrder(table);
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    const auto before = allRows();
    for (const Column column : kColumns) {
        for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
            const SortKey key{column, direction};
            const std::string name = "column " + std::to_string(static_cast<int>(column)) +
                                     (direction == SortDirection::Descending ? " descending" : "");
            // The table stays sorted for the next pass, so each sort starts from the order the
            // previous one left. This copy keeps that starting order for the undo check.
            const RowTable unsorted = table;
            RowTable::Sources sources = table.sortByKey(key);
            for (std::size_t i = 1; i < table.count(); ++i) {
                // Equal neighbours are allowed. The key carries the direction, so a correct order
                // gives at most 0 for descending sorts as well.
                ASSERT_LE(compareRows(table.at(i - 1), table.at(i), key, table.statusWords()), 0) << name;
            }
            ASSERT_EQ(allRows(), before) << name;
            // The undo works on a copy and needs the sources returned by this very sort.
            RowTable undone = table;
            undone.undoSort(sources);
            ASSERT_EQ(rowsInOrder(undone), rowsInOrder(unsorted)) << name;
        }
    }
}

TEST(RowTable, SortsStatusesByTheirShiftJisBytes)
{
    const CodePage cp;
    RowTable table(cp);
    const RowStatus statuses[] = {RowStatus::Partial, RowStatus::Identical, RowStatus::Added,
                                  RowStatus::Replaced, RowStatus::None};
    for (RowStatus status : statuses) {
        // The status word doubles as the ID, so ids() shows the status order directly.
        table.append(std::string(statusWordUtf8(status)), "", status);
    }
    table.sortByKey({Column::Status, SortDirection::Ascending});
    // The Shift-JIS lead bytes are 0x91, 0x92, 0x93 and 0x95. In UTF-8 "同一" would come before
    // "追加", so this list fails if the words are compared in the wrong encoding.
    EXPECT_EQ(ids(table), (std::vector<std::string>{"", "全置", "追加", "同一", "部置"}));
}

// From a fresh table: a first click on a header sorts ascending, a second one on the same header
// descending, a third ascending again, and a click on another header ascending.
TEST(RowTable, ColumnClicksToggleTheDirectionAndKeepSelection)
{
    const CodePage cp;
    RowTable table(cp);
    table.append("b", "1");
    table.append("a", "3");
    table.append("c", "2");
    table.at(0).selected = true;

    struct Step {
        Column column;
        std::vector<std::string> order;
    };
    // The table is not reset between steps, so each click builds on the one before. By text the
    // rows read b=1, c=2, a=3; by number b=1, a=2, c=3.
    const Step steps[] = {{Column::Id, {"a", "b", "c"}},        {Column::Id, {"c", "b", "a"}},
                          {Column::Id, {"a", "b", "c"}},        {Column::CurrentText, {"b", "c", "a"}},
                          {Column::RowNumber, {"b", "a", "c"}}, {Column::RowNumber, {"c", "a", "b"}}};
    for (const Step& step : steps) {
        table.clickColumn(step.column);
        EXPECT_EQ(ids(table), step.order);
    }
    // The flag was set on "b" at index 0, and the last click moved "b" to index 2.
    EXPECT_TRUE(table.at(2).selected);

    // A merge's sort by row number leaves the clicks' key alone: the next click on the row
    // number header still turns the descending order of the last click into ascending.
    table.sortByKey({Column::RowNumber, SortDirection::Ascending});
    table.clickColumn(Column::RowNumber);
    // Had the sort above replaced the clicks' key, this click would have given c, a, b.
    EXPECT_EQ(ids(table), (std::vector<std::string>{"b", "a", "c"}));
}

TEST(RowTable, CountsAndDeletesSelectedRowsWithoutRenumbering)
{
    const CodePage cp;
    RowTable table(cp);
    for (const char* id : {"1", "2", "3", "4", "5"}) {
        table.append(id, "");
    }
    table.at(1).selected = true;
    table.at(2).selected = true;
    EXPECT_EQ(table.selectedCount(), 2u);
    table.deleteSelected();
    EXPECT_EQ(numbers(table), (std::vector<std::string>{"   1", "   4", "   5"}));
    EXPECT_EQ(table.selectedCount(), 0u);
    // No row is selected by now, so the table can only become empty if deleteAll ignores the
    // selection.
    table.deleteAll();
    EXPECT_TRUE(table.empty());
}

TEST(RowTable, BatchedUpdateIsACountedBracket)
{
    // Records begin and end calls as letters, so both their number and their order show in one
    // string.
    struct Observer : RowTableObserver {
        std::string events;
        void tableUpdateBegins() override { events += "B"; }
        void tableUpdateEnds() override { events += "E"; }
    } observer;
    const CodePage cp;
    RowTable table(cp);
    table.setObserver(&observer);
    {
        // The brackets close in reverse order, inner first. Only the outermost pair reaches the
        // observer, hence "BE" and not "BBEE".
        BatchedUpdate outer(table);
        BatchedUpdate inner(table);
        EXPECT_TRUE(table.isUpdating());
    }
    EXPECT_FALSE(table.isUpdating());
    EXPECT_EQ(observer.events, "BE");
}

// Rows held in place (another thread reads them) are never moved by an added row: an append
// that the reserved room cannot take fails, and the rows may move again once the hold ends.
TEST(RowTable, RowsHeldInPlaceTakeAddedRowsOnlyIntoTheReservedRoom)
{
    const CodePage cp;
    RowTable table(cp);
    table.append("IDS_A", "a");
    {
        const RowTable::Reservation held = table.reserveInPlace(2);
        // Any move of the rows to new storage would change this address, which is compared again
        // after the failed append.
        const Row* const first = &table.at(0);
        // The vector may have more capacity than was asked for, so the loop fills up to the actual
        // capacity and the count is only checked to be at least 1 + 2.
        while (table.count() < table.rows().capacity()) {
            table.append("IDS_ADDED", "x");
        }
        EXPECT_GE(table.count(), 3u);
        EXPECT_THROW(table.append("IDS_BEYOND", "y"), std::logic_error);
        // The refused append must leave no partial row behind.
        EXPECT_EQ(table.rows().back().id, "IDS_ADDED");
        EXPECT_EQ(&table.at(0), first);
        // A second reservation is refused while the first is still held.
        EXPECT_THROW(static_cast<void>(table.reserveInPlace(1)), std::logic_error);
    }
    // The hold ended with the block above, so this append may move the full vector to larger
    // storage.
    table.append("IDS_LATER", "z");
    EXPECT_EQ(table.rows().back().id, "IDS_LATER");
}

}  // namespace
}  // namespace quillane
