// Applies find/replace pairs to a text and compares the result with the plainest way of doing
// it: each pair in turn, one search after another over the upper-cased text, left to right,
// passing over a candidate that begins on the second byte of a double-byte character. After a
// match the rest of the text is searched as a text of its own, its characters counted from
// where it begins (this matters only for a find text that ends with a lead byte alone).

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "merge/pair_replacer.h"
#include "token_text.h"

namespace {

using namespace quillane;

std::string upperCased(std::string_view text, const CodePage& codePage)
{
    std::string upper(text);
    codePage.upperCase(upper);
    return upper;
}

std::string replaceAll(const std::string& text, const ReplacementPair& pair, const CodePage& codePage)
{
    const std::string find = upperCased(pair.first, codePage);
    if (find.empty() || text.empty())
        return text;
    const std::string upper = upperCased(text, codePage);

    std::string result;
    std::size_t copied = 0;
    std::size_t character = 0;  // where the character at or after the candidate begins
    for (std::size_t at = upper.find(find); at != std::string::npos; at = upper.find(find, at + 1)) {
        while (character < at)
            character += codePage.charLength(upper, character);
        if (character != at)
            continue;
        result.append(text, copied, at - copied).append(pair.second);
        copied = at + find.size();
        // The rest is searched as a text of its own: its characters are counted from its start.
        character = copied;
        at = copied - 1;
    }
    return result.append(text, copied);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const CodePage& codePage = fuzz::codePageFor(input.ConsumeIntegral<std::uint8_t>());
    std::vector<ReplacementPair> pairs(input.ConsumeIntegralInRange<std::size_t>(0, 12));
    for (ReplacementPair& pair : pairs) {
        pair.first = fuzz::tokenText(input, 6);
        pair.second = fuzz::tokenText(input, 6);
    }
    const std::string text = fuzz::tokenText(input, 64);

    std::string expected = text;
    for (const ReplacementPair& pair : pairs)
        expected = replaceAll(expected, pair, codePage);
    const PairReplacer replacer(pairs, codePage);
    FUZZ_CHECK(replacer.apply(text) == expected);
    return 0;
}
