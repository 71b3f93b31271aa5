// SPDX-License-Identifier: GPL-3.0-or-later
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

// Whether the characters of `text` end where it does: no lead byte is left waiting for its
// trail byte, so that what follows it starts a character.
bool endsOnWholeCharacter(std::string_view text, const CodePage& codePage)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (codePage.isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 == text.size()) {
            return false;
        }
        i += codePage.charLength(text, i);
    }
    return true;
}

// What applying the pairs to one text works in, reused from text to text: most texts need
// nothing else.
struct Workspace {
    std::string text;  // the text as the pairs so far left it
    std::string upper;
    std::string nextText;
    std::string nextUpper;
};

}  // namespace

PairReplacer::PairReplacer(std::vector<ReplacementPair> pairs, const CodePage& codePage)
    : m_pairs(std::move(pairs)), m_codePage(codePage)
{
    m_upperFinds.reserve(m_pairs.size());
    for (const auto& [find, replacement] : m_pairs) {
        m_upperFinds.push_back(upperCased(find, m_codePage));
        m_upperReplacements.push_back(upperCased(replacement, m_codePage));
        m_keepsCharacters.push_back(endsOnWholeCharacter(find, m_codePage) &&
                                    endsOnWholeCharacter(replacement, m_codePage));
    }
    m_automaton = std::make_unique<PatternAutomaton>(m_upperFinds, m_codePage);
}

PairReplacer::~PairReplacer() = default;

// Applying the pairs one after another would search the text once per pair. Instead, one scan
// finds the first pair in order that occurs at all; the pairs before it would leave the text as
// it is, so that pair is applied next, and a scan of its result looks for the pairs after it. A
// text costs one scan plus one per pair that matches, and nothing is allocated for a text that
// no pair occurs in.
std::optional<std::string> PairReplacer::apply(std::string_view text) const
{
    std::string result;
    if (!appendApplied(text, result)) {
        return std::nullopt;
    }
    return result;
}

bool PairReplacer::appendApplied(std::string_view text, std::string& results) const
{
    thread_local Workspace work;
    work.upper.assign(text);
    m_codePage.upperCase(work.upper);
    std::string_view current = text;
    bool replaced = false;
    for (std::size_t nextPair = 0; nextPair < m_pairs.size();) {
        const auto hit = m_automaton->findFirst(work.upper, nextPair);
        if (!hit) {
            break;
        }
        const std::size_t pair = hit->pattern;
        const std::string_view find = m_upperFinds[pair];
        const bool keepsCharacters = m_keepsCharacters[pair];

        // Every match of this pair, left to right; the search resumes behind each match, so
        // matches never overlap and the replacement is never searched. Matches start on
        // characters, and the upper-cased pieces are taken along when the pair keeps the
        // characters where they were.
        work.nextText.clear();
        work.nextUpper.clear();
        std::size_t copied = 0;
        for (std::size_t match = hit->start; match != std::string_view::npos;
             match = m_codePage.find(work.upper, find, copied)) {
            work.nextText.append(current.substr(copied, match - copied)).append(m_pairs[pair].second);
            if (keepsCharacters) {
                work.nextUpper.append(work.upper, copied, match - copied).append(m_upperReplacements[pair]);
            }
            copied = match + find.size();
        }
        work.nextText.append(current.substr(copied));
        if (keepsCharacters) {
            work.nextUpper.append(work.upper, copied);
        } else {
            work.nextUpper.assign(work.nextText);
            m_codePage.upperCase(work.nextUpper);
        }
        std::swap(work.text, work.nextText);
        std::swap(work.upper, work.nextUpper);
        current = work.text;
        replaced = true;
        nextPair = pair + 1;
    }
    if (replaced) {
        results.append(current);
    }
    return replaced;
}

}  // namespace quillane
