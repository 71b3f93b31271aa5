// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "files/entry_index.h"
#include "files/entry_list.h"
#include "platform/code_page.h"
#include "platform/text_comparison.h"

namespace quillane {
namespace {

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
