#pragma once

#include <cstddef>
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
    struct Bucket {
        std::vector<std::size_t> positions;  // ascending
        mutable std::size_t firstOpen = 0;   // positions before it are all taken
    };

    const TextComparison& m_comparison;
    std::unordered_map<std::string, Bucket> m_buckets;
    std::vector<bool> m_taken;
};

}  // namespace quillane
