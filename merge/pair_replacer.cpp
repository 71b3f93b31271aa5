#include "merge/pair_replacer.h"

#include "merge/pattern_automaton.h"
#include "platform/code_page.h"

namespace quillane {

namespace {

std::string upperCased(std::string_view text, const CodePage& codePage)
{
    std::string upper(text);
    codePage.upperCase(upper);
    return upper;
}

// The first occurrence of `find` in `upper` from `from` on that begins on a character
// boundary, counting characters afresh from `from`; npos when there is none.
std::size_t findAtBoundary(std::string_view upper, std::string_view find, std::size_t from,
                           const CodePage& codePage)
{
    std::size_t walk = from;
    for (std::size_t candidate = upper.find(find, from); candidate != std::string_view::npos;
         candidate = upper.find(find, walk)) {
        while (walk < candidate) {
            walk += codePage.charLength(upper, walk);
        }
        if (walk == candidate) {
            return candidate;
        }
        // The candidate began on the second byte of a character; walk is now behind it.
    }
    return std::string_view::npos;
}

}  // namespace

PairReplacer::PairReplacer(std::vector<ReplacementPair> pairs, const CodePage& codePage)
    : m_pairs(std::move(pairs)), m_codePage(codePage)
{
    m_upperFinds.reserve(m_pairs.size());
    for (const auto& [find, replacement] : m_pairs) {
        m_upperFinds.push_back(upperCased(find, m_codePage));
    }
    m_automaton = std::make_unique<PatternAutomaton>(m_upperFinds, m_codePage);
}

PairReplacer::~PairReplacer() = default;

// Applying the pairs one after another would search the text once per pair. Instead, one scan
// finds the first pair in order that occurs at all; the pairs before it would leave the text as
// it is, so that pair is applied next, and the scan goes on over its result for the pairs after
// it. A text costs one scan plus one per pair that matches, and nothing is allocated for a text
// that no pair occurs in.
std::optional<std::string> PairReplacer::apply(std::string_view text) const
{
    thread_local std::string upper;  // reused between texts: most texts need nothing else
    upper.assign(text);
    m_codePage.upperCase(upper);
    std::optional<std::string> current;
    for (std::size_t nextPair = 0; nextPair < m_pairs.size();) {
        const auto hit = m_automaton->findFirst(upper, nextPair);
        if (!hit) {
            break;
        }
        const std::string_view find = m_upperFinds[hit->pattern];
        const std::string& replacement = m_pairs[hit->pattern].second;
        const std::string_view before = current ? std::string_view(*current) : text;

        // Every match of this pair, left to right; the search resumes behind each match, so
        // matches never overlap and the replacement is never searched.
        std::string result;
        result.reserve(before.size() + replacement.size());
        std::size_t copied = 0;
        for (std::size_t match = hit->start; match != std::string_view::npos;
             match = findAtBoundary(upper, find, copied, m_codePage)) {
            result.append(before, copied, match - copied);
            result.append(replacement);
            copied = match + find.size();
        }
        result.append(before.substr(copied));

        current = std::move(result);
        upper.assign(*current);
        m_codePage.upperCase(upper);
        nextPair = hit->pattern + 1;
    }
    return current;
}

}  // namespace quillane
