#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

private:
    // compare() on two fold keys.
    int compareFolded(std::string_view a, std::string_view b) const;
    // Bytes that order texts as compare() does when compared byte for byte: the collator's
    // sort key of the fold key, then the fold key. A sort costs one per text this way, not a
    // conversion and collation per comparison.
    std::string collationKey(std::string_view text) const;
    void rankAsciiCharacters();
    // How many leading bytes of a text can be compared by rank alone.
    std::size_t rankedPrefix(std::string_view text) const;

    // Printable ASCII characters ranked by their primary collation weights, a letter and its
    // capital alike (0 = not ranked). Two texts that differ first in rank inside both ranked
    // prefixes are ordered by the ranks there, without asking the collator.
    std::array<std::uint8_t, 128> m_asciiRank{};
    bool m_printableRanked = false;  // every character from " " to "~" has a rank

    const CodePage& m_codePage;
    UCollator* m_collator = nullptr;
};

// The "IDS" prefix, the keywords and the comment mark are compared byte for byte.
inline bool startsWithBytes(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace quillane
