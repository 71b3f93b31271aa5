// SPDX-License-Identifier: GPL-3.0-or-later
// Sorts rows by a column and checks the result against the order the column defines, worked
// out the plainest way: the row number as its "%4d" text or the field's bytes, "a" to "z"
// counting as "A" to "Z", a text before any longer one it begins, reversed when descending.
// The rows must be the same rows, each pair of neighbours in order.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "table/row_table.h"
#include "token_text.h"

namespace {

using namespace quillane;

std::string statusWord(RowStatus status, const CodePage& codePage)
{
    static constexpr std::array<const char*, 5> kWords = {"", "同一", "全置", "部置", "追加"};
    return codePage.fromUtf8(kWords[static_cast<std::size_t>(status)]);
}

// What a column orders by: the row number's "%4d" text, the status word, or the field.
std::string sortText(const Row& row, Column column, const CodePage& codePage)
{
    std::array<char, 16> number{};
    std::snprintf(number.data(), number.size(), "%4d", row.number);
    switch (column) {
        case Column::RowNumber:
            return number.data();
        case Column::Status:
            return statusWord(row.status, codePage);
        case Column::Id:
            return row.id;
        case Column::CurrentText:
            return row.text;
        case Column::PreviousText:
            break;
    }
    return row.previous;
}

std::string folded(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// Negative, zero or positive as `a` goes before, ties with or goes after `b`.
int plainCompare(const Row& a, const Row& b, SortKey key, const CodePage& codePage)
{
    // std::string compares its bytes as unsigned values, a beginning before the whole.
    const int order =
        folded(sortText(a, key.column, codePage)).compare(folded(sortText(b, key.column, codePage)));
    const int sign = (order > 0) - (order < 0);
    return key.direction == SortDirection::Descending ? -sign : sign;
}

std::string signature(const Row& row)
{
    return std::to_string(row.number) + '\x1f' + std::to_string(static_cast<int>(row.status)) + '\x1f' +
           (row.selected ? "s" : "-") + '\x1f' + row.id + '\x1f' + row.text + '\x1f' + row.previous;
}

std::vector<std::string> signatures(const RowTable& table)
{
    std::vector<std::string> all;
    for (const Row& row : table.rows()) {
        all.push_back(signature(row));
    }
    std::sort(all.begin(), all.end());
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const CodePage& codePage = fuzz::codePageFor(input.ConsumeIntegral<std::uint8_t>());
    const SortKey key{kColumns[input.ConsumeIntegralInRange<std::size_t>(0, kColumns.size() - 1)],
                      input.ConsumeBool() ? SortDirection::Descending : SortDirection::Ascending};
    RowTable table(codePage);
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 24);
    for (std::size_t i = 0; i < count; ++i) {
        // The ID first, in a statement of its own: the order in which a call's arguments are
        // worked out is the compiler's choice.
        std::string id = fuzz::tokenText(input);
        Row& row = table.append(std::move(id), fuzz::tokenText(input));
        row.previous = fuzz::tokenText(input);
        row.status = static_cast<RowStatus>(input.ConsumeIntegralInRange<int>(0, 4));
        row.selected = input.ConsumeBool();
        // Numbers as deletes, merges and long tables leave them: repeated, around 9999 and
        // 10000, now and then out of the usual range.
        switch (input.ConsumeIntegralInRange<int>(0, 3)) {
            case 0:
                row.number = input.ConsumeIntegralInRange<std::int32_t>(1, 30);
                break;
            case 1:
                row.number = input.ConsumeIntegralInRange<std::int32_t>(9990, 10010);
                break;
            case 2:
                row.number = input.ConsumeIntegralInRange<std::int32_t>(1, 2000000);
                break;
            default:
                row.number = input.ConsumeIntegral<std::int32_t>();
        }
    }

    const std::vector<std::string> before = signatures(table);
    table.sortByKey(key);
    FUZZ_CHECK(signatures(table) == before);
    for (std::size_t i = 1; i < table.count(); ++i) {
        FUZZ_CHECK(plainCompare(table.at(i - 1), table.at(i), key, codePage) <= 0);
    }
    return 0;
}
