#include "merge/pattern_automaton.h"

#include <algorithm>

#include "platform/code_page.h"

namespace quillane {

PatternAutomaton::PatternAutomaton(const std::vector<std::string>& patterns,
                                   const CodePage& codePage)
    : m_codePage(codePage)
{
    // The trie of all patterns, its children and ending patterns kept per node while it grows.
    std::vector<std::vector<Edge>> children(1);
    std::vector<std::vector<std::uint32_t>> endings(1);
    std::vector<std::uint32_t> depths(1, 0);
    for (std::size_t number = 0; number < patterns.size(); ++number) {
        if (patterns[number].empty())
            continue;
        std::uint32_t node = 0;
        for (char c : patterns[number]) {
            const auto byte = static_cast<unsigned char>(c);
            auto& edges = children[node];
            auto edge = std::find_if(edges.begin(), edges.end(),
                                     [byte](const Edge& e) { return e.byte == byte; });
            if (edge == edges.end()) {
                const auto created = static_cast<std::uint32_t>(children.size());
                edges.push_back({byte, created});
                children.emplace_back();
                endings.emplace_back();
                depths.push_back(depths[node] + 1);
                node = created;
            } else {
                node = edge->target;
            }
        }
        endings[node].push_back(static_cast<std::uint32_t>(number));
    }

    // Flattened into a few arrays so that scanning touches little memory.
    m_nodes.resize(children.size());
    for (std::size_t id = 0; id < children.size(); ++id) {
        Node& node = m_nodes[id];
        node.depth = depths[id];
        std::sort(children[id].begin(), children[id].end(),
                  [](const Edge& a, const Edge& b) { return a.byte < b.byte; });
        node.edgesBegin = static_cast<std::uint32_t>(m_edges.size());
        m_edges.insert(m_edges.end(), children[id].begin(), children[id].end());
        node.edgesEnd = static_cast<std::uint32_t>(m_edges.size());
        node.patternsBegin = static_cast<std::uint32_t>(m_patterns.size());
        m_patterns.insert(m_patterns.end(), endings[id].begin(), endings[id].end());
        node.patternsEnd = static_cast<std::uint32_t>(m_patterns.size());
    }
    for (const Edge& edge : children[0])
        m_rootNext[edge.byte] = edge.target;

    // Failure and output links, breadth first so that every shorter node is done before.
    std::vector<std::uint32_t> queue{0};
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t parent = queue[head];
        for (std::uint32_t e = m_nodes[parent].edgesBegin; e < m_nodes[parent].edgesEnd; ++e) {
            const Edge edge = m_edges[e];
            Node& node = m_nodes[edge.target];
            node.fail = parent == 0 ? 0 : next(m_nodes[parent].fail, edge.byte);
            node.output = node.patternsBegin < node.patternsEnd
                              ? static_cast<std::int32_t>(edge.target)
                              : m_nodes[node.fail].output;
            queue.push_back(edge.target);
        }
    }
}

std::uint32_t PatternAutomaton::child(std::uint32_t node, unsigned char byte) const
{
    if (node == 0)
        return m_rootNext[byte];
    const Node& n = m_nodes[node];
    for (std::uint32_t e = n.edgesBegin; e < n.edgesEnd && m_edges[e].byte <= byte; ++e) {
        if (m_edges[e].byte == byte)
            return m_edges[e].target;
    }
    return 0;
}

std::uint32_t PatternAutomaton::next(std::uint32_t node, unsigned char byte) const
{
    for (;;) {
        if (const std::uint32_t target = child(node, byte); target != 0 || node == 0)
            return target;
        node = m_nodes[node].fail;
    }
}

std::optional<PatternAutomaton::Occurrence> PatternAutomaton::findFirst(
    std::string_view text, std::size_t firstPattern) const
{
    // Where characters begin, worked out only once a candidate needs it: most texts have none.
    std::vector<bool> characterStarts;
    const auto startsCharacter = [&](std::size_t position) {
        if (characterStarts.empty()) {
            characterStarts.assign(text.size(), false);
            for (std::size_t p = 0; p < text.size(); p += m_codePage.charLength(text, p))
                characterStarts[p] = true;
        }
        return characterStarts[position];
    };

    std::optional<Occurrence> best;
    std::uint32_t node = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        node = next(node, static_cast<unsigned char>(text[i]));
        for (std::int32_t out = m_nodes[node].output; out >= 0;
             out = m_nodes[m_nodes[out].fail].output) {
            const Node& hit = m_nodes[out];
            const auto begin = m_patterns.begin() + hit.patternsBegin;
            const auto end = m_patterns.begin() + hit.patternsEnd;
            const auto lowest = std::lower_bound(begin, end, firstPattern);
            if (lowest == end || (best && *lowest >= best->pattern))
                continue;
            const std::size_t start = i + 1 - hit.depth;
            if (!startsCharacter(start))
                continue;
            best = Occurrence{*lowest, start};
            if (*lowest == firstPattern)
                return best;  // no pattern can come before it
        }
    }
    return best;
}

}  // namespace quillane
