#include "files/entry_index.h"

#include "files/entry_list.h"
#include "platform/text_comparison.h"

namespace quillane {

EntryIndex::EntryIndex(const EntryList& list, const TextComparison& comparison)
    : m_comparison(comparison), m_next(list.count(), kNone), m_taken(list.count(), false)
{
    // Fold every ID into one buffer first: the map's keys point into it, so it must not grow later.
    std::vector<std::size_t> ends(list.count());
    for (std::size_t i = 0; i < list.count(); ++i) {
        comparison.appendFoldKey(list.idAt(i), m_keys);
        ends[i] = m_keys.size();
    }
    m_first.reserve(list.count());
    std::unordered_map<std::string_view, std::uint32_t> last;  // the latest entry of each ID so far
    last.reserve(list.count());
    std::size_t begin = 0;
    for (std::size_t i = 0; i < list.count(); ++i) {
        const std::string_view key = std::string_view(m_keys).substr(begin, ends[i] - begin);
        begin = ends[i];
        const auto [previous, isNew] = last.try_emplace(key, static_cast<std::uint32_t>(i));
        if (isNew) {
            m_first.emplace(key, static_cast<std::uint32_t>(i));
        } else {
            m_next[previous->second] = static_cast<std::uint32_t>(i);
            previous->second = static_cast<std::uint32_t>(i);
        }
    }
}

std::unordered_map<std::string_view, std::uint32_t>::iterator EntryIndex::lookUp(std::string_view id) const
{
    m_scratch.clear();
    m_comparison.appendFoldKey(id, m_scratch);
    return m_first.find(m_scratch);
}

std::optional<std::size_t> EntryIndex::find(std::string_view id) const
{
    const auto found = lookUp(id);
    if (found == m_first.end()) {
        return std::nullopt;
    }
    // Entries taken at the front of the chain are passed for good, so each is walked once.
    std::uint32_t& first = found->second;
    while (first != kNone && m_taken[first]) {
        first = m_next[first];
    }
    if (first == kNone) {
        return std::nullopt;
    }
    return first;
}

bool EntryIndex::contains(std::string_view id) const
{
    return lookUp(id) != m_first.end();
}

void EntryIndex::take(std::size_t position)
{
    m_taken[position] = true;
}

}  // namespace quillane
