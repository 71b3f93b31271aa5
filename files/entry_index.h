// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
    static constexpr std::uint32_t kNoEntry = UINT32_MAX;

    // Yields to `feedback`, when given, now and then while it is built: a drop can hold a million entries.
    EntryIndex(const EntryList& list, const TextComparison& comparison, Feedback* feedback = nullptr);

    std::optional<std::size_t> find(std::string_view id) const;
    void take(std::size_t position);
    bool isTaken(std::size_t position) const { return m_taken[position]; }

    // What the look-ups of many IDs found, by ID: the entry each one took (kNoEntry for none)
    // and whether any entry has an equal ID, taken or not.
    struct Matches {
        std::vector<std::uint32_t> taken;
        std::vector<bool> named;
    };
    // Looks up `count` IDs, the i-th given by `idAt(i)`, in order, each taking the entry it
    // finds, as find and take would one ID after another. A table of a million IDs does not
    // fit in the caches: knowing the IDs to come, the index asks for what their look-ups will
    // read some look-ups ahead. Yields to `feedback`, when given, now and then.
    Matches takeEach(std::size_t count, const std::function<std::string_view(std::size_t)>& idAt,
                     Feedback* feedback = nullptr);

private:
    // An ID as look-ups use it, folded and hashed. Making it again for another ID reuses its room.
    struct Key {
        std::string folded;
        std::uint64_t hash = 0;
    };

    // One folded ID in an open-addressing table: its hash, where its bytes stand in m_keys, and
    // the first and the last entry with it (the first one not known to be taken).
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t keyOffset = 0;
        std::uint32_t keyLength = 0;
        std::uint32_t first = kNoEntry;
        std::uint32_t last = kNoEntry;  // kNoEntry only in an empty slot
    };

    static std::uint64_t hashOfKey(std::string_view folded);
    void makeKey(std::string_view id, Key& key) const;
    // The slot of a folded ID: the one that holds it, or the empty one where it would go.
    Slot& slotOf(std::string_view folded, std::uint64_t hash) const;
    Slot* lookUp(const Key& key) const;
    std::optional<std::size_t> firstUntaken(Slot& slot) const;
    Slot& homeSlot(const Key& key) const { return m_slots[key.hash & (m_slots.size() - 1)]; }

    const TextComparison& m_comparison;
    std::string m_keys;                 // the folded IDs of all entries, one after another
    mutable std::vector<Slot> m_slots;  // a power of two long, at most three quarters full
    std::vector<std::uint32_t> m_next;  // the next entry with the same folded ID, or kNoEntry
    std::vector<bool> m_taken;
    mutable Key m_scratch;  // the key of a look-up by ID, reused
};

}  // namespace quillane
