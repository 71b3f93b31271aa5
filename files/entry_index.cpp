#include "files/entry_index.h"

#include "files/entry_list.h"
#include "platform/text_comparison.h"

namespace quillane {

EntryIndex::EntryIndex(const EntryList& list, const TextComparison& comparison)
    : m_comparison(comparison), m_taken(list.count(), false)
{
    m_buckets.reserve(list.count());
    for (std::size_t i = 0; i < list.count(); ++i) {
        m_buckets[comparison.foldKey(list.idAt(i))].positions.push_back(i);
    }
}

std::optional<std::size_t> EntryIndex::find(std::string_view id) const
{
    const auto found = m_buckets.find(m_comparison.foldKey(id));
    if (found == m_buckets.end()) {
        return std::nullopt;
    }
    const Bucket& bucket = found->second;
    while (bucket.firstOpen < bucket.positions.size() && m_taken[bucket.positions[bucket.firstOpen]]) {
        ++bucket.firstOpen;
    }
    if (bucket.firstOpen == bucket.positions.size()) {
        return std::nullopt;
    }
    return bucket.positions[bucket.firstOpen];
}

bool EntryIndex::contains(std::string_view id) const
{
    return m_buckets.contains(m_comparison.foldKey(id));
}

void EntryIndex::take(std::size_t position)
{
    m_taken[position] = true;
}

}  // namespace quillane
