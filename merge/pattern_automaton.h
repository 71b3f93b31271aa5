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
    struct Node {
        std::uint32_t depth = 0;
        std::uint32_t fail = 0;            // longest proper suffix that is also a trie node
        std::int32_t output = -1;          // nearest node on the fail chain, itself included,
                                           // where patterns end; -1 when there is none
        std::uint32_t edgesBegin = 0;      // children in m_edges, ordered by byte
        std::uint32_t edgesEnd = 0;
        std::uint32_t patternsBegin = 0;   // patterns ending here in m_patterns, ascending
        std::uint32_t patternsEnd = 0;
    };
    struct Edge {
        unsigned char byte;
        std::uint32_t target;
    };

    std::uint32_t child(std::uint32_t node, unsigned char byte) const;  // 0 when there is none
    std::uint32_t next(std::uint32_t node, unsigned char byte) const;

    const CodePage& m_codePage;
    std::vector<Node> m_nodes;  // node 0 is the root
    std::vector<Edge> m_edges;
    std::vector<std::uint32_t> m_patterns;
    std::array<std::uint32_t, 256> m_rootNext{};  // the root's transitions, dense for speed
};

}  // namespace quillane
