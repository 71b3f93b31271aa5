#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

class EntryList;
class Feedback;
class TextComparison;

// Looks IDs of an entry list up in O(1), ignoring case, with the first-match rule: the result
// is the first entry in list order whose ID is equal and that was not taken yet. Taking an
// entry stands for deleting it from the list without moving the others, so positions stay
// those of the list as it was when the index was built.
class EntryIndex {
public:
    // Yields to `feedback`, when given, now and then while it is built: a drop can hold a million entries.
    EntryIndex(const EntryList& list, const TextComparison& comparison, Feedback* feedback = nullptr);

    // An ID as look-ups use it, folded and hashed: made once for a prefetch and the look-ups
    // after it. Making it again for another ID reuses its room.
    struct Key {
        std::string folded;
        std::uint64_t hash = 0;
    };
    void makeKey(std::string_view id, Key& key) const;

    std::optional<std::size_t> find(std::string_view id) const;
    std::optional<std::size_t> find(const Key& key) const;
    // Whether any entry has an ID equal to the key's, taken or not.
    bool contains(const Key& key) const;
    void take(std::size_t position);
    bool isTaken(std::size_t position) const { return m_taken[position]; }

    // Starts loading what a look-up of `key` will read. A table of a million IDs does not fit
    // in the caches: a caller that knows its next IDs asks for them a few look-ups ahead, in
    // the order it will look them up. The slot is asked for at once, and the ID bytes it
    // points to a few calls later, when the slot has arrived.
    void prefetch(const Key& key) const;

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // One folded ID in an open-addressing table: its hash, where its bytes stand in m_keys, and
    // the first and the last entry with it (the first one not known to be taken).
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t keyOffset = 0;
        std::uint32_t keyLength = 0;
        std::uint32_t first = kNone;
        std::uint32_t last = kNone;  // kNone only in an empty slot
    };

    static std::uint64_t hashOfKey(std::string_view folded);
    // The slot of a folded ID: the one that holds it, or the empty one where it would go.
    Slot& slotOf(std::string_view folded, std::uint64_t hash) const;
    Slot* lookUp(const Key& key) const;

    const TextComparison& m_comparison;
    std::string m_keys;  // the folded IDs of all entries, one after another
    mutable std::vector<Slot> m_slots;  // a power of two long, at most three quarters full
    std::vector<std::uint32_t> m_next;  // the next entry with the same folded ID, or kNone
    std::vector<bool> m_taken;
    mutable Key m_scratch;  // the key of a look-up by ID, reused
    // The hashes of the latest IDs given to prefetch, the latest at (m_prefetchCount - 1) % size.
    static constexpr std::size_t kPrefetchStages = 8;
    mutable std::array<std::uint64_t, kPrefetchStages> m_prefetched{};
    mutable std::size_t m_prefetchCount = 0;
};

}  // namespace quillane
