// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii_ranks.h"

struct UCollator;

namespace quillane {

class CodePage;
class Feedback;

// The user locale's comparison of IDs and entry lines, ignoring letter case only: full-width
// and half-width forms, hiragana and katakana stay different. Equality is "the case-folded
// texts are identical"; order is the locale's collation of the case-folded texts with the
// folded code points as the last tie-break, so that order and equality always agree.
class TextComparison {
public:
    // `locale` is an ICU locale name ("ja"); empty takes the user's locale from the environment.
    explicit TextComparison(const CodePage& codePage, const std::string& locale = {});
    ~TextComparison();
    TextComparison(const TextComparison&) = delete;
    TextComparison& operator=(const TextComparison&) = delete;

    const CodePage& codePage() const { return m_codePage; }
    // A number that no other comparison of this process has had or will have: what a sorted
    // list remembers its order by, since a later comparison may be made at the same address.
    std::uint64_t identity() const { return m_identity; }

    // A key that is equal for two texts exactly when they are equal ignoring case
    // (UTF-8 of the case-folded text; ASCII texts need no conversion).
    std::string foldKey(std::string_view text) const;
    // The same, appended to `out` (which a caller can reuse to avoid allocating).
    void appendFoldKey(std::string_view text, std::string& out) const;
    bool equalIgnoringCase(std::string_view a, std::string_view b) const;

    // Negative, zero or positive, as the locale orders the two texts ignoring case.
    int compare(std::string_view a, std::string_view b) const;

    // The positions of `texts` in the order of compare (ties in any order). Yields to
    // `feedback`, when given, now and then: sorting a large drop takes a while.
    std::vector<std::uint32_t> sortedOrder(const std::vector<std::string_view>& texts,
                                           Feedback* feedback = nullptr) const;

    // Bytes that order texts as compare() does when compared byte for byte: the collator's
    // sort key of the fold key, then the fold key. Never empty.
    std::string collationKey(std::string_view text) const;

private:
    // compare() on two fold keys.
    int compareFolded(std::string_view a, std::string_view b) const;

    const CodePage& m_codePage;
    std::uint64_t m_identity;
    UCollator* m_collator = nullptr;
    AsciiRanks m_ranks;  // nothing ranked unless the code page is ASCII-compatible
};

// The "IDS" prefix, the keywords and the comment mark are compared byte for byte.
inline bool startsWithBytes(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace quillane
