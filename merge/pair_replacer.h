// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillane {

class CodePage;
class PatternAutomaton;

// A find text and the text that replaces it.
using ReplacementPair = std::pair<std::string, std::string>;

// Applies an ordered list of find/replace pairs to texts: each pair in turn, on the result of
// the pair before; matching ignores the case of "a"-"z", never starts inside a double-byte
// character, goes left to right without overlaps and never searches its own replacement.
//
// Built once for many texts: one multi-pattern scan of a text tells which pair comes next, so
// a text costs a scan per pair that changes it rather than a search per pair. Threads may
// apply one replacer at the same time.
class PairReplacer {
public:
    PairReplacer(std::vector<ReplacementPair> pairs, const CodePage& codePage);
    ~PairReplacer();
    PairReplacer(const PairReplacer&) = delete;
    PairReplacer& operator=(const PairReplacer&) = delete;

    // The text after every pair, or nothing when no pair occurs in `text`. (A pair can occur
    // and still leave the text as it was.)
    std::optional<std::string> apply(std::string_view text) const;
    // The same, appended to `results`; false, with nothing appended, when no pair occurs. A
    // thread that works out many results puts them in one buffer of its own, so that it does
    // not ask the allocator, which threads share, for each of them.
    bool appendApplied(std::string_view text, std::string& results) const;

private:
    std::vector<ReplacementPair> m_pairs;
    std::vector<std::string> m_upperFinds;
    std::vector<std::string> m_upperReplacements;
    // By pair: whether both its texts end on a whole character, so that a text's upper-cased
    // form after the pair is the upper-cased pieces put together.
    std::vector<bool> m_keepsCharacters;
    const CodePage& m_codePage;
    std::unique_ptr<PatternAutomaton> m_automaton;
};

}  // namespace quillane
