#include "merge/pattern_automaton.h"

#include <algorithm>

#include "platform/code_page.h"

namespace quillane {

namespace {

// At most this many cells of complete transitions (4 bytes each); deeper nodes beyond them
// fall back on their own edges and failure links.
constexpr std::size_t kTransitionCells = std::size_t{1} << 21;

}  // namespace

PatternAutomaton::PatternAutomaton(const std::vector<std::string>& patterns,
                                   const CodePage& codePage)
    : m_codePage(codePage)
{
    // The trie of all patterns, its children and ending patterns kept per node while it grows.
    std::vector<std::vector<Edge>> children(1);
    std::vector<std::vector<std::uint32_t>> endings(1);
    for (std::size_t number = 0; number < patterns.size(); ++number) {
        if (patterns[number].empty()) {
            continue;
        }
        std::uint32_t node = 0;
        for (char c : patterns[number]) {
            const auto byte = static_cast<unsigned char>(c);
            if (m_byteClass[byte] == 0) {
                m_byteClass[byte] = static_cast<std::uint32_t>(m_classCount++);
            }
            auto& edges = children[node];
            auto edge = std::find_if(edges.begin(), edges.end(),
                                     [byte](const Edge& e) { return e.byte == byte; });
            if (edge == edges.end()) {
                const auto created = static_cast<std::uint32_t>(children.size());
                edges.push_back({byte, created});
                children.emplace_back();
                endings.emplace_back();
                node = created;
            } else {
                node = edge->target;
            }
        }
        endings[node].push_back(static_cast<std::uint32_t>(number));
    }

    // Numbered breadth first, so that a node's failure link always points to an earlier node.
    std::vector<std::uint32_t> order{0};
    std::vector<std::uint32_t> numberOf(children.size());
    for (std::size_t head = 0; head < order.size(); ++head) {
        std::sort(children[order[head]].begin(), children[order[head]].end(),
                  [](const Edge& a, const Edge& b) { return a.byte < b.byte; });
        for (const Edge& edge : children[order[head]]) {
            numberOf[edge.target] = static_cast<std::uint32_t>(order.size());
            order.push_back(edge.target);
        }
    }
    m_nodes.resize(order.size());
    for (std::size_t id = 0; id < order.size(); ++id) {
        Node& node = m_nodes[id];
        node.edgesBegin = static_cast<std::uint32_t>(m_edges.size());
        for (const Edge& edge : children[order[id]]) {
            m_edges.push_back({edge.byte, numberOf[edge.target]});
        }
        node.edgesEnd = static_cast<std::uint32_t>(m_edges.size());
        node.patternsBegin = static_cast<std::uint32_t>(m_patterns.size());
        m_patterns.insert(m_patterns.end(), endings[order[id]].begin(), endings[order[id]].end());
        node.patternsEnd = static_cast<std::uint32_t>(m_patterns.size());
    }

    // Failure and output links and the complete transitions, node by node: everything a node
    // needs comes from earlier nodes, and its children's links come before its transitions,
    // which note whether a child has output.
    m_denseNodes = std::clamp<std::size_t>(kTransitionCells / m_classCount, 1, m_nodes.size());
    m_denseCells = static_cast<std::uint32_t>(m_denseNodes * m_classCount);
    m_transitions.assign(m_denseCells, 0);
    for (std::uint32_t id = 0; id < m_nodes.size(); ++id) {
        const Node& node = m_nodes[id];
        for (std::uint32_t e = node.edgesBegin; e < node.edgesEnd; ++e) {
            Node& target = m_nodes[m_edges[e].target];
            target.depth = node.depth + 1;
            target.fail = id == 0 ? 0 : nodeOf(next(stateOf(node.fail) & kStateMask, m_edges[e].byte) & kStateMask);
            const bool ends = target.patternsBegin < target.patternsEnd;
            target.output = ends ? static_cast<std::int32_t>(m_edges[e].target) : m_nodes[target.fail].output;
            target.outputLimit = std::max(m_nodes[target.fail].outputLimit,
                                          ends ? m_patterns[target.patternsEnd - 1] + 1 : 0);
        }
        if (id < m_denseNodes) {
            // A node goes where its failure node goes, except along its own edges.
            const auto row = m_transitions.begin() + static_cast<std::ptrdiff_t>(id * m_classCount);
            if (id != 0) {
                std::copy_n(m_transitions.begin() + static_cast<std::ptrdiff_t>(node.fail * m_classCount),
                            m_classCount, row);
            }
            for (std::uint32_t e = node.edgesBegin; e < node.edgesEnd; ++e) {
                row[m_byteClass[m_edges[e].byte]] = stateOf(m_edges[e].target);
            }
        }
    }
}

std::uint32_t PatternAutomaton::stateOf(std::uint32_t node) const
{
    const std::uint32_t state = node < m_denseNodes ? node * static_cast<std::uint32_t>(m_classCount)
                                                    : m_denseCells + (node - static_cast<std::uint32_t>(m_denseNodes));
    return m_nodes[node].output >= 0 ? state | kHasOutput : state;
}

std::uint32_t PatternAutomaton::nodeOf(std::uint32_t state) const
{
    return state < m_denseCells ? state / static_cast<std::uint32_t>(m_classCount)
                                : state - m_denseCells + static_cast<std::uint32_t>(m_denseNodes);
}

std::uint32_t PatternAutomaton::child(std::uint32_t node, unsigned char byte) const
{
    const Node& n = m_nodes[node];
    for (std::uint32_t e = n.edgesBegin; e < n.edgesEnd && m_edges[e].byte <= byte; ++e) {
        if (m_edges[e].byte == byte) {
            return m_edges[e].target;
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
        state = stateOf(m_nodes[node].fail) & kStateMask;
    }
}

bool PatternAutomaton::noteEndings(std::string_view text, std::size_t end, std::uint32_t state,
                                   std::size_t firstPattern, std::optional<Occurrence>& best,
                                   std::size_t& walked) const
{
    const Node& reached = m_nodes[nodeOf(state)];
    if (reached.outputLimit <= firstPattern) {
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
    for (std::int32_t out = reached.output; out >= 0; out = m_nodes[m_nodes[out].fail].output) {
        const Node& hit = m_nodes[out];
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

std::optional<PatternAutomaton::Occurrence> PatternAutomaton::findFirst(
    std::string_view text, std::size_t firstPattern, Trace& trace, std::size_t unchanged) const
{
    std::size_t walked = 0;
    std::optional<Occurrence> best;

    // The bytes the last scan read and that are still the same: only where patterns ended.
    const std::size_t from = std::min({unchanged, trace.read, text.size()});
    trace.read = from;
    trace.endings.resize(static_cast<std::size_t>(
        std::lower_bound(trace.endings.begin(), trace.endings.end(), from) - trace.endings.begin()));
    for (const std::uint32_t at : trace.endings) {
        if (noteEndings(text, at + 1, trace.states[at], firstPattern, best, walked)) {
            return best;
        }
    }

    if (trace.states.size() < text.size()) {
        trace.states.resize(text.size());
    }
    std::uint32_t state = from == 0 ? 0 : trace.states[from - 1];  // 0 is the root's row
    for (std::size_t i = from; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The complete transitions inline: nearly every step of a scan is one of them.
        const std::uint32_t step =
            state < m_denseCells ? m_transitions[state + m_byteClass[byte]] : next(state, byte);
        state = step & kStateMask;
        trace.states[i] = state;
        if ((step & kHasOutput) != 0) {
            trace.endings.push_back(static_cast<std::uint32_t>(i));
            if (noteEndings(text, i + 1, state, firstPattern, best, walked)) {
                trace.read = i + 1;
                return best;
            }
        }
    }
    trace.read = text.size();
    return best;
}

}  // namespace quillane
