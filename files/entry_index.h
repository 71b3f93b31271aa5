#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillane {

class EntryList;
class TextComparison;

// Looks IDs of an entry list up in O(1), ignoring case, with the first-match rule: the result
// is the first entry in list order whose ID is equal and that was not taken yet. Taking an
// entry stands for deleting it from the list without moving the others, so positions stay
// those of the list as it was when the index was built.
class EntryIndex {
public:
    EntryIndex(const EntryList& list, const TextComparison& comparison);

    std::optional<std::size_t> find(std::string_view id) const;
    // Whether any entry has an ID equal to `id`, taken or not.
    bool contains(std::string_view id) const;
    void take(std::size_t position);
    bool isTaken(std::size_t position) const { return m_taken[position]; }

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // The first entry not known to be taken among those with the same folded ID, or end().
    std::unordered_map<std::string_view, std::uint32_t>::iterator lookUp(std::string_view id) const;

    const TextComparison& m_comparison;
    std::string m_keys;  // the folded IDs of all entries, one after another; the map's keys point here
    mutable std::unordered_map<std::string_view, std::uint32_t> m_first;
    std::vector<std::uint32_t> m_next;  // the next entry with the same folded ID, or kNone
    std::vector<bool> m_taken;
    mutable std::string m_scratch;  // the folded ID of a look-up, reused
};

}  // namespace quillane
