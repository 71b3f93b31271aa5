// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "platform/text_comparison.h"

namespace quillane {
namespace {

TEST(TextComparison, EqualityIgnoresLetterCaseOnly)
{
    const CodePage cp;
    const TextComparison cmp(cp, "ja");
    EXPECT_TRUE(cmp.equalIgnoringCase("IDS_A", "ids_a"));
    EXPECT_TRUE(cmp.equalIgnoringCase("\x82\x60", "\x82\x81"));   // full-width "Ａ" and "ａ"
    EXPECT_FALSE(cmp.equalIgnoringCase("A", "\x82\x60"));         // half-width and full-width differ
    EXPECT_FALSE(cmp.equalIgnoringCase("\x82\xa0", "\x83\x41"));  // hiragana "あ" and katakana "ア"
    EXPECT_FALSE(cmp.equalIgnoringCase("IDS_A", "IDS_AB"));
}

TEST(TextComparison, OrderAgreesWithEquality)
{
    const CodePage cp;
    const TextComparison cmp(cp, "ja");
    EXPECT_LT(cmp.compare("IDS_A=2", "ids_b=1"), 0);
    EXPECT_LT(cmp.compare("IDS_A=a", "IDS_A=z"), 0);
    EXPECT_EQ(cmp.compare("IDS_A=x", "ids_a=X"), 0);
    EXPECT_NE(cmp.compare("\x82\xa0", "\x83\x41"), 0);
    EXPECT_NE(cmp.compare("A", "\x82\x60"), 0);
}

TEST(TextComparison, SortedOrderAgreesWithCompareOnRandomTexts)
{
    // IDs with shared prefixes, letters in both cases, punctuation, control characters,
    // full-width letters and Japanese after the ASCII part; long enough that comparisons go on
    // past the ranks a sort key carries, and once more with a prefix that every text shares.
    const CodePage cp;
    const TextComparison cmp(cp, "ja");
    const std::string pieces[] = {"IDS_",     "ids_",     "a",        "B",        "_",        "=", "-",
                                  " ",        "1",        "9",        "\t",       "~",        "[", "\x82\x60",
                                  "\x82\x81", "\x95\x5c", "\x83\x41", "\x82\xa0", "e\x81\x4c"};
    // Stems about as long as those ranks, so that texts first differ on either side of their end.
    const std::string stems[] = {"", "IDS_EDIT_OPTION_AMBIGUOUS_NAME_", "ids_edit_option_ambiguous_name__"};
    for (const std::string shared : {"", "IDS_SHARED_"}) {
        std::mt19937 random(11);
        std::vector<std::string> texts;
        for (int i = 0; i < 3000; ++i) {
            std::string text = shared + stems[random() % std::size(stems)];
            for (std::size_t n = random() % 24; n > 0; --n) {
                text += pieces[random() % (n > 4 ? 6 : std::size(pieces))];  // mostly ASCII at the front
            }
            texts.push_back(text);
        }
        const std::vector<std::string_view> views(texts.begin(), texts.end());
        const std::vector<std::uint32_t> order = cmp.sortedOrder(views);
        ASSERT_EQ(order.size(), texts.size());
        for (std::size_t i = 1; i < order.size(); ++i) {
            ASSERT_LE(cmp.compare(texts[order[i - 1]], texts[order[i]]), 0)
                << texts[order[i - 1]] << " | " << texts[order[i]];
        }
    }
}

}  // namespace
}  // namespace quillane
