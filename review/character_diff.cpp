// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/character_diff.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace quillane {

namespace {

// A text's characters (code points) and where each starts in the UTF-16 text. A surrogate
// without its other half counts as a character of its own.
struct Characters {
    std::u32string codePoints;
    std::vector<std::size_t> starts;  // one more than there are characters: the text's length last
};

Characters charactersOf(std::u16string_view text)
{
    Characters characters;
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t at = 0; at < length;) {
        characters.starts.push_back(static_cast<std::size_t>(at));
        UChar32 codePoint = 0;
        U16_NEXT(text.data(), at, length, codePoint);
        characters.codePoints.push_back(static_cast<char32_t>(codePoint));
    }
    characters.starts.push_back(text.size());
    return characters;
}

// Marks the characters of `a` and of `b` that belong to one longest common subsequence of
// the two, bit-parallel: for each start b[0, j) a column of one bit per character of `a`,
// where bit i is clear when a longest common subsequence of a[0, i] and b[0, j) is one longer
// than one of a[0, i) and b[0, j). Each column follows from the one before in a few word
// operations; walking back from the last, the columns tell which characters to keep.
void markCommon(std::u32string_view a, std::u32string_view b, std::vector<bool>& inA, std::vector<bool>& inB)
{
    inA.assign(a.size(), false);
    inB.assign(b.size(), false);
    if (a.empty()) {
        return;
    }
    const std::size_t words = (a.size() + 63) / 64;

    // Each character of `a` has a mask of the places where it stands in `a`.
    std::unordered_map<char32_t, std::size_t> maskOf;  // the character's first word in `masks`
    std::vector<std::uint64_t> masks;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto [mask, isNew] = maskOf.try_emplace(a[i], masks.size());
        if (isNew) {
            masks.resize(masks.size() + words);
        }
        masks[mask->second + i / 64] |= std::uint64_t{1} << (i % 64);
    }

    // Column j + 1 is (V + (V & M)) | (V & ~M) of column V = j and the mask M of b[j], the
    // sum carried from word to word; a character that `a` lacks leaves the column as it was.
    std::vector<std::uint64_t> columns((b.size() + 1) * words, ~std::uint64_t{0});
    for (std::size_t j = 0; j < b.size(); ++j) {
        const std::uint64_t* before = &columns[j * words];
        std::uint64_t* after = &columns[(j + 1) * words];
        const auto mask = maskOf.find(b[j]);
        if (mask == maskOf.end()) {
            std::copy(before, before + words, after);
            continue;
        }
        const std::uint64_t* match = &masks[mask->second];
        std::uint64_t carry = 0;
        for (std::size_t w = 0; w < words; ++w) {
            const std::uint64_t sum = before[w] + (before[w] & match[w]);
            const std::uint64_t total = sum + carry;
            carry = sum < before[w] || total < sum ? 1 : 0;
            after[w] = total | (before[w] & ~match[w]);
        }
    }

    // From the ends of both texts back: equal last characters are kept together; otherwise
    // the last of `a` goes when the subsequence is as long without it, else the last of `b`.
    std::size_t i = a.size();
    std::size_t j = b.size();
    while (i > 0 && j > 0) {
        if (a[i - 1] == b[j - 1]) {
            inA[--i] = true;
            inB[--j] = true;
        } else if ((columns[j * words + (i - 1) / 64] >> ((i - 1) % 64)) & 1) {
            --i;
        } else {
            --j;
        }
    }
}

// The runs of characters outside the common subsequence, as spans of the UTF-16 text.
std::vector<CharacterSpan> spansOutside(const std::vector<bool>& common,
                                        const std::vector<std::size_t>& starts)
{
    std::vector<CharacterSpan> spans;
    for (std::size_t i = 0; i < common.size(); ++i) {
        if (common[i]) {
            continue;
        }
        if (!spans.empty() && spans.back().end == starts[i]) {
            spans.back().end = starts[i + 1];
        } else {
            spans.push_back({starts[i], starts[i + 1]});
        }
    }
    return spans;
}

}  // namespace

std::optional<CharacterDiff> diffCharacters(std::u16string_view previous, std::u16string_view current)
{
    const Characters before = charactersOf(previous);
    const Characters after = charactersOf(current);
    if (before.codePoints.size() * after.codePoints.size() > kMaxComparedCharacterPairs) {
        return std::nullopt;
    }
    std::vector<bool> keptBefore;
    std::vector<bool> keptAfter;
    markCommon(before.codePoints, after.codePoints, keptBefore, keptAfter);
    return CharacterDiff{spansOutside(keptBefore, before.starts), spansOutside(keptAfter, after.starts)};
}

}  // namespace quillane
