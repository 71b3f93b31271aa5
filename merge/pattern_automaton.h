// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

class CodePage;

// Finds many byte patterns in one pass over a text (an Aho-Corasick automaton). Patterns are
// numbered by their position in the list they were built from; an empty pattern never occurs.
// Only occurrences that begin on a character boundary of the text count: a pattern is never
// found from the second byte of a double-byte character.
class PatternAutomaton {
public:
    PatternAutomaton(const std::vector<std::string>& patterns, const CodePage& codePage);

    struct Occurrence {
        std::size_t pattern;
        std::size_t start;
    };

    // Of the patterns numbered `firstPattern` or higher that occur in `text`, the lowest-numbered
    // one, with its leftmost occurrence; nothing when none of them occurs.
    std::optional<Occurrence> findFirst(std::string_view text, std::size_t firstPattern) const;

private:
    // A node where patterns end, with what a scan needs of it when it gets there.
    struct Ending {
        std::uint32_t depth = 0;
        std::uint32_t outputLimit = 0;    // 1 + the highest pattern ending here or further
                                          // along the failure chain
        std::int32_t next = -1;           // the next ending along the failure chain
        std::uint32_t patternsBegin = 0;  // patterns ending here in m_patterns, ascending
        std::uint32_t patternsEnd = 0;
    };

    // A scan is at a state: for a node with complete transitions, where its row of them starts
    // (so that a step is one load, with no multiplication in the chain of dependent loads);
    // for a deeper node, a number past all rows. A state reached by a transition carries a flag
    // when a pattern ends at its node or on that node's failure chain, so that a scan looks at
    // the node itself only then.
    static constexpr std::uint32_t kHasOutput = 1u << 31;
    static constexpr std::uint32_t kStateMask = kHasOutput - 1;
    std::uint32_t stateOf(std::uint32_t node) const;  // flagged
    std::uint32_t nodeOf(std::uint32_t state) const;  // of an unflagged state

    // After a step into flagged `state` that ends at `end` in `text`: `best` becomes the lowest
    // pattern from `firstPattern` on that ends there, if it is lower; true when nothing after it
    // can be lower. `walked` is a character boundary of `text` at or before the candidates.
    bool noteEndings(std::string_view text, std::size_t end, std::uint32_t state, std::size_t firstPattern,
                     std::optional<Occurrence>& best, std::size_t& walked) const;
    std::uint32_t child(std::uint32_t node, unsigned char byte) const;  // 0 when there is none
    std::uint32_t next(std::uint32_t state, unsigned char byte) const;  // flagged

    void buildTrie(const std::vector<std::string>& patterns);
    void linkFailures();

    const CodePage& m_codePage;
    // The trie, one element per node in each array, numbered breadth first: node 0 is the root
    // and the children of a node are consecutive nodes, ordered by byte. A drop can bring
    // millions of nodes, so they are kept in flat arrays of a few bytes each.
    std::vector<std::uint32_t> m_firstChild;  // one more: the children of n end where n+1's begin
    std::vector<unsigned char> m_byte;        // the byte of the edge into the node
    std::vector<std::uint32_t> m_fail;        // longest proper suffix that is also a node
    std::vector<std::int32_t> m_output;       // nearest ending on the failure chain, the node
                                              // itself included; -1 when there is none
    std::vector<Ending> m_endings;
    std::vector<std::uint32_t> m_patterns;

    // The complete transitions (flagged states) of the first m_denseNodes nodes, one row per
    // node and one column per byte class: scanning a text mostly stays in these shallow nodes.
    // Bytes that occur in no pattern share class 0, which always leads back to the root.
    std::array<std::uint32_t, 256> m_byteClass{};
    std::size_t m_classCount = 1;
    std::size_t m_denseNodes = 0;
    std::uint32_t m_denseCells = 0;  // m_denseNodes rows: the states below it are rows
    std::vector<std::uint32_t> m_transitions;
};

}  // namespace quillane
