// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "files/entry_list.h"
#include "fuzz_support.h"
#include "merge/apply_merge_list.h"
#include "merge/pair_replacer.h"
#include "platform/text_comparison.h"
#include "replace_one_by_one.h"
#include "table/row_table.h"
#include "token_text.h"

namespace quillane::fuzz {

// What the merge target merges, decoded from its input. Every value is taken from the input in
// a statement of its own: in `f(a(), b())` or `a() + b()` the compiler chooses which call runs
// first, g++ and clang choose differently, and one input would decode to two different merges.
struct MergeInput {
    const TextComparison& comparison;  // and its code page
    RowTable table;
    EntryList list;
};

// Rows as an earlier load, merges, reviews, deletes and sorts may have left them: any status,
// findings and previous text, some selected, unique row numbers in any order (also across
// 9999 -> 10000, where the text order of the numbers differs from their value order).
inline RowTable decodeTable(FuzzedDataProvider& input, const CodePage& codePage)
{
    RowTable table(codePage);
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 12);
    const std::int32_t firstNumber = input.ConsumeBool() ? 9995 : 1;
    for (std::size_t i = 0; i < count; ++i) {
        std::string id = tokenText(input);
        Row& row = table.append(std::move(id), tokenText(input));
        row.previous = tokenText(input);
        row.status = static_cast<RowStatus>(input.ConsumeIntegralInRange<int>(0, 4));
        row.findings = input.ConsumeIntegral<std::uint8_t>();
        row.selected = input.ConsumeBool();
        row.number = firstNumber + static_cast<std::int32_t>(i);
    }
    for (std::size_t i = 0; i + 1 < count; ++i) {
        std::swap(table.at(i), table.at(input.ConsumeIntegralInRange<std::size_t>(i, count - 1)));
    }
    return table;
}

// Entry lines "ID=text", the ID taken from the input first.
inline EntryList decodeList(FuzzedDataProvider& input)
{
    EntryList list;
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 12);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string id = tokenText(input);
        list.append(id + "=" + tokenText(input));
    }
    return list;
}

inline MergeInput decodeMergeInput(FuzzedDataProvider& input)
{
    const CodePage& codePage = codePageFor(input.ConsumeIntegral<std::uint8_t>());
    RowTable table = decodeTable(input, codePage);
    EntryList list = decodeList(input);
    return {comparisonFor(codePage), std::move(table), std::move(list)};
}

// Whether every text that the pairs make of a row's text, one pair after another, stays within
// `limit` bytes; worked out the plain way, stopping at the first text that grows past it. A pair
// whose replacement holds its find text several times multiplies a text's length, so a few
// such pairs rightly make texts of megabytes from a few bytes, and the merge's time grows with
// them: such an input is slow without saying anything about the code.
inline bool resultsStayWithin(const MergeInput& merge, std::size_t limit)
{
    std::vector<ReplacementPair> pairs;
    for (std::size_t i = 0; i < merge.list.count(); ++i) {
        if (!startsWithBytes(merge.list.idAt(i), "IDS")) {
            pairs.emplace_back(merge.list.idAt(i), merge.list.textAt(i));
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const ReplacementPair& a, const ReplacementPair& b) {
        return compareReplacementPairs(a, b) < 0;
    });
    const CodePage& codePage = merge.comparison.codePage();
    for (const Row& row : merge.table.rows()) {
        std::string text = row.text;
        for (const ReplacementPair& pair : pairs) {
            text = replaceAll(text, pair, codePage);
            if (text.size() > limit) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace quillane::fuzz
