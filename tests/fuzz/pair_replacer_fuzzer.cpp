// SPDX-License-Identifier: GPL-3.0-or-later
// Applies find/replace pairs to a text and compares the result with the plainest way of doing
// it (replace_one_by_one.h).

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "merge/pair_replacer.h"
#include "replace_one_by_one.h"
#include "token_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quillane;
    FuzzedDataProvider input(data, size);
    const CodePage& codePage = fuzz::codePageFor(input.ConsumeIntegral<std::uint8_t>());
    std::vector<ReplacementPair> pairs(input.ConsumeIntegralInRange<std::size_t>(0, 12));
    for (ReplacementPair& pair : pairs) {
        pair.first = fuzz::tokenText(input, 6);
        pair.second = fuzz::tokenText(input, 6);
    }
    const std::string text = fuzz::tokenText(input, 64);

    const PairReplacer replacer(pairs, codePage);
    FUZZ_CHECK(replacer.apply(text).value_or(text) == fuzz::replaceOneByOne(text, pairs, codePage));
    return 0;
}
