// SPDX-License-Identifier: GPL-3.0-or-later
#include "merge/pattern_automaton.h"

#include <algorithm>

#include "platform/code_page.h"
#include "platform/failure.h"
#include "platform/memory_check.h"

namespace quillane {

namespace {

// At most this many cells of complete transitions (4 bytes each); deeper nodes beyond them
// fall back on their own edges and failure links.
constexpr std::size_t kTransitionCells = std::size_t{1} << 21;

}  // namespace

PatternAutomaton::PatternAutomaton(const std::vector<std::string>& patterns, const CodePage& codePage)
    : m_codePage(codePage)
{
    buildTrie(patterns);
    linkFailures();
}

// The trie is built level by level from the patterns in sorted order: the patterns below a
// node are a run of them, the ones that end there first, and its children split the rest of
// the run by the byte that follows. So nodes come out numbered breadth first with their
// children together and in order, and nothing is kept per node but its final entries.
void PatternAutomaton::buildTrie(const std::vector<std::string>& patterns)
{
    std::vector<std::uint32_t> sorted;
    for (std::size_t number = 0; number < patterns.size(); ++number) {
        if (!patterns[number].empty()) {
            sorted.push_back(static_cast<std::uint32_t>(number));
        }
    }
    std::sort(sorted.begin(), sorted.end(), [&patterns](std::uint32_t a, std::uint32_t b) {
        const int order = patterns[a].compare(patterns[b]);
        return order < 0 || (order == 0 && a < b);
    });

    // Every pattern adds the nodes of the bytes it does not share with the one before it.
    std::size_t nodeCount = 1;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const std::string_view pattern = patterns[sorted[i]];
        const std::string_view before = i == 0 ? std::string_view() : patterns[sorted[i - 1]];
        const auto shared = std::mismatch(pattern.begin(), pattern.end(), before.begin(), before.end()).first;
        nodeCount += static_cast<std::size_t>(pattern.end() - shared);
    }
    constexpr std::size_t kBytesPerNode = 3 * sizeof(std::uint32_t) + 1;
    if (nodeCount > kStateMask - kTransitionCells) {
        throw Failure(kOutOfMemoryMessage);  // beyond what a state can number
    }
    ensureMemoryFor(nodeCount * kBytesPerNode + kTransitionCells * sizeof(std::uint32_t));
    m_firstChild.reserve(nodeCount + 1);
    m_byte.reserve(nodeCount);
    m_output.reserve(nodeCount);

    // The runs of `sorted` below the nodes of one depth, in the order of the nodes.
    struct Run {
        std::uint32_t begin;
        std::uint32_t end;
    };
    std::vector<Run> level{{0, static_cast<std::uint32_t>(sorted.size())}};
    std::vector<Run> deeper;
    m_byte.push_back(0);  // the root has no edge into it
    for (std::size_t depth = 0; !level.empty(); ++depth) {
        deeper.clear();
        for (const Run& run : level) {
            m_firstChild.push_back(static_cast<std::uint32_t>(m_byte.size()));
            std::uint32_t i = run.begin;
            const auto patternsBegin = static_cast<std::uint32_t>(m_patterns.size());
            for (; i < run.end && patterns[sorted[i]].size() == depth; ++i) {
                m_patterns.push_back(sorted[i]);
            }
            if (i > run.begin) {
                m_output.push_back(static_cast<std::int32_t>(m_endings.size()));
                m_endings.push_back({static_cast<std::uint32_t>(depth), m_patterns.back() + 1, -1,
                                     patternsBegin, static_cast<std::uint32_t>(m_patterns.size())});
            } else {
                m_output.push_back(-1);
            }
            while (i < run.end) {
                const auto byte = static_cast<unsigned char>(patterns[sorted[i]][depth]);
                std::uint32_t end = i + 1;
                while (end < run.end && static_cast<unsigned char>(patterns[sorted[end]][depth]) == byte) {
                    ++end;
                }
                deeper.push_back({i, end});
                m_byte.push_back(byte);
                if (m_byteClass[byte] == 0) {
                    m_byteClass[byte] = static_cast<std::uint32_t>(m_classCount++);
                }
                i = end;
            }
        }
        std::swap(level, deeper);
    }
    m_firstChild.push_back(static_cast<std::uint32_t>(m_byte.size()));
}

// Failure and output links and the complete transitions, node by node: everything a node
// needs comes from earlier nodes, and its children's links come before its transitions,
// which note whether a child has output.
void PatternAutomaton::linkFailures()
{
    const std::size_t nodeCount = m_byte.size();
    m_fail.assign(nodeCount, 0);
    m_denseNodes = std::clamp<std::size_t>(kTransitionCells / m_classCount, 1, nodeCount);
    m_denseCells = static_cast<std::uint32_t>(m_denseNodes * m_classCount);
    m_transitions.assign(m_denseCells, 0);
    for (std::uint32_t id = 0; id < nodeCount; ++id) {
        for (std::uint32_t c = m_firstChild[id]; c < m_firstChild[id + 1]; ++c) {
            const std::uint32_t fail =
                id == 0 ? 0 : nodeOf(next(stateOf(m_fail[id]) & kStateMask, m_byte[c]) & kStateMask);
            m_fail[c] = fail;
            // Until now a node's output is only the ending of its own patterns, if any.
            if (m_output[c] < 0) {
                m_output[c] = m_output[fail];
            } else if (Ending& own = m_endings[static_cast<std::size_t>(m_output[c])]; m_output[fail] >= 0) {
                own.next = m_output[fail];
                own.outputLimit =
                    std::max(own.outputLimit, m_endings[static_cast<std::size_t>(own.next)].outputLimit);
            }
        }
        if (id < m_denseNodes) {
            // A node goes where its failure node goes, except along its own edges.
            const auto row = m_transitions.begin() + static_cast<std::ptrdiff_t>(id * m_classCount);
            if (id != 0) {
                std::copy_n(m_transitions.begin() + static_cast<std::ptrdiff_t>(m_fail[id] * m_classCount),
                            m_classCount, row);
            }
            for (std::uint32_t c = m_firstChild[id]; c < m_firstChild[id + 1]; ++c) {
                row[m_byteClass[m_byte[c]]] = stateOf(c);
            }
        }
    }
}

std::uint32_t PatternAutomaton::stateOf(std::uint32_t node) const
{
    const std::uint32_t state = node < m_denseNodes
                                    ? node * static_cast<std::uint32_t>(m_classCount)
                                    : m_denseCells + (node - static_cast<std::uint32_t>(m_denseNodes));
    return m_output[node] >= 0 ? state | kHasOutput : state;
}

std::uint32_t PatternAutomaton::nodeOf(std::uint32_t state) const
{
    return state < m_denseCells ? state / static_cast<std::uint32_t>(m_classCount)
                                : state - m_denseCells + static_cast<std::uint32_t>(m_denseNodes);
}

std::uint32_t PatternAutomaton::child(std::uint32_t node, unsigned char byte) const
{
    for (std::uint32_t c = m_firstChild[node]; c < m_firstChild[node + 1] && m_byte[c] <= byte; ++c) {
        if (m_byte[c] == byte) {
            return c;
        }
    }
    return 0;
}

std::uint32_t PatternAutomaton::next(std::uint32_t state, unsigned char byte) const
{
    for (;;) {
        if (state < m_denseCells) {
            return m_transitions[state + m_byteClass[byte]];
        }
        const std::uint32_t node = nodeOf(state);
        if (const std::uint32_t target = child(node, byte); target != 0) {
            return stateOf(target);
        }
        state = stateOf(m_fail[node]) & kStateMask;
    }
}

bool PatternAutomaton::noteEndings(std::string_view text, std::size_t end, std::uint32_t state,
                                   std::size_t firstPattern, std::optional<Occurrence>& best,
                                   std::size_t& walked) const
{
    const std::int32_t reached = m_output[nodeOf(state)];
    if (m_endings[static_cast<std::size_t>(reached)].outputLimit <= firstPattern) {
        return false;  // nothing that ends here is wanted
    }
    // Whether a candidate starts a character: walk the characters up to it. Candidates come
    // mostly left to right, so the walk goes on from the last one and rarely starts over.
    const auto startsCharacter = [&](std::size_t position) {
        if (position < walked) {
            walked = 0;
        }
        while (walked < position) {
            walked += m_codePage.charLength(text, walked);
        }
        return walked == position;
    };
    for (std::int32_t out = reached; out >= 0; out = m_endings[static_cast<std::size_t>(out)].next) {
        const Ending& hit = m_endings[static_cast<std::size_t>(out)];
        const auto begin = m_patterns.begin() + hit.patternsBegin;
        const auto stop = m_patterns.begin() + hit.patternsEnd;
        const auto lowest = std::lower_bound(begin, stop, firstPattern);
        if (lowest == stop || (best && *lowest >= best->pattern)) {
            continue;
        }
        const std::size_t start = end - hit.depth;
        if (!startsCharacter(start)) {
            continue;
        }
        best = Occurrence{*lowest, start};
        if (*lowest == firstPattern) {
            return true;  // no pattern can come before it
        }
    }
    return false;
}

std::optional<PatternAutomaton::Occurrence> PatternAutomaton::findFirst(std::string_view text,
                                                                        std::size_t firstPattern) const
{
    std::size_t walked = 0;
    std::optional<Occurrence> best;
    std::uint32_t state = 0;  // the root's row
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The complete transitions inline: nearly every step of a scan is one of them.
        const std::uint32_t step =
            state < m_denseCells ? m_transitions[state + m_byteClass[byte]] : next(state, byte);
        state = step & kStateMask;
        if ((step & kHasOutput) != 0 && noteEndings(text, i + 1, state, firstPattern, best, walked)) {
            return best;
        }
    }
    return best;
}

}  // namespace quillane
