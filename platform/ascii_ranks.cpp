// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ascii_ranks.h"

#include <unicode/ucoleitr.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace quillane {

namespace {

// The primary weights of the collation elements of a text, in order, into `weights`, with
// an iterator reused from text to text (a few thousand texts are asked about).
void primaryWeights(UCollationElements* elements, std::u16string_view text, std::vector<int32_t>& weights)
{
    weights.clear();
    UErrorCode error = U_ZERO_ERROR;
    ucol_setText(elements, text.data(), static_cast<int32_t>(text.size()), &error);
    for (int32_t order = ucol_next(elements, &error); U_SUCCESS(error) && order != UCOL_NULLORDER;
         order = ucol_next(elements, &error)) {
        if (ucol_primaryOrder(order) != 0) {
            weights.push_back(ucol_primaryOrder(order));
        }
    }
    if (U_FAILURE(error)) {
        weights.clear();
    }
}

}  // namespace

// The characters are ranked only when each has primary weights of its own that no other
// character's weights begin with, and every pair of them collates as its two characters one
// after the other. Otherwise nothing is ranked.
AsciiRanks::AsciiRanks(const UCollator* collator)
{
    UErrorCode error = U_ZERO_ERROR;
    const std::unique_ptr<UCollationElements, decltype(&ucol_closeElements)> elements(
        ucol_openElements(collator, u"", 0, &error), &ucol_closeElements);
    if (U_FAILURE(error)) {
        return;
    }
    std::vector<std::pair<std::vector<int32_t>, char16_t>> characters;
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        if (c >= u'A' && c <= u'Z') {
            continue;  // folded away
        }
        std::vector<int32_t> weights;
        primaryWeights(elements.get(), std::u16string_view(&c, 1), weights);
        if (weights.empty()) {
            return;
        }
        characters.emplace_back(std::move(weights), c);
    }
    std::vector<int32_t> joined;
    for (const auto& [first, x] : characters) {
        for (const auto& [second, y] : characters) {
            const char16_t pair[] = {x, y};
            primaryWeights(elements.get(), std::u16string_view(pair, 2), joined);
            // The pair's weights must be the first character's followed by the second's.
            if (joined.size() != first.size() + second.size() ||
                !std::equal(first.begin(), first.end(), joined.begin()) ||
                !std::equal(second.begin(), second.end(),
                            joined.begin() + static_cast<std::ptrdiff_t>(first.size()))) {
                return;
            }
            const bool isPrefix =
                first.size() < second.size() && std::equal(first.begin(), first.end(), second.begin());
            if (isPrefix) {
                return;
            }
        }
    }
    std::sort(characters.begin(), characters.end());
    std::uint8_t rank = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (i == 0 || characters[i].first != characters[i - 1].first) {
            ++rank;
        }
        m_rank[characters[i].second] = rank;
        if (characters[i].second >= u'a' && characters[i].second <= u'z') {
            m_rank[characters[i].second - (u'a' - u'A')] = rank;  // letter case is ignored
        }
    }
}

std::size_t AsciiRanks::rankedPrefix(std::string_view text) const
{
    std::size_t length = 0;
    while (length < text.size() && rank(text[length]) != 0) {
        ++length;
    }
    return length == text.size() || length == 0 ? length : length - 1;
}

}  // namespace quillane
