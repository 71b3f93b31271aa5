// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/entry_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>

#include "files/entry_list.h"
#include "platform/feedback.h"
#include "platform/text_comparison.h"

namespace quillane {

namespace {

constexpr std::size_t kEntriesPerYield = 4096;
// How many entries ahead the building asks for their slots.
constexpr std::size_t kPrefetchDistance = 16;
// How many IDs ahead a batch of look-ups asks for their slots; the bytes of a slot's ID are
// asked for half as far ahead, when the slot has arrived, and the bytes of the IDs looked up
// twice as far ahead.
constexpr std::size_t kLookAhead = 8;

}  // namespace

// The entries are hashed in one pass first, so that each one's slot can be asked for while
// the entries before it are put in.
EntryIndex::EntryIndex(const EntryList& list, const TextComparison& comparison, Feedback* feedback)
    : m_comparison(comparison),
      m_slots(std::bit_ceil(std::max<std::size_t>(list.count() + list.count() / 3, 16))),
      m_next(list.count(), kNoEntry),
      m_taken(list.count(), false)
{
    std::vector<std::uint64_t> hashes(list.count());
    std::vector<std::uint32_t> keyOffsets(list.count() + 1);
    for (std::size_t i = 0; i < list.count(); ++i) {
        keyOffsets[i] = static_cast<std::uint32_t>(m_keys.size());
        comparison.appendFoldKey(list.idAt(i), m_keys);
        hashes[i] = hashOfKey(std::string_view(m_keys).substr(keyOffsets[i]));
        if (feedback != nullptr && (i + 1) % kEntriesPerYield == 0) {
            feedback->yield();
        }
    }
    keyOffsets[list.count()] = static_cast<std::uint32_t>(m_keys.size());

    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = 0; i < list.count(); ++i) {
        if (i + kPrefetchDistance < list.count()) {
            __builtin_prefetch(&m_slots[hashes[i + kPrefetchDistance] & mask]);
        }
        const std::string_view folded =
            std::string_view(m_keys).substr(keyOffsets[i], keyOffsets[i + 1] - keyOffsets[i]);
        Slot& slot = slotOf(folded, hashes[i]);
        const auto position = static_cast<std::uint32_t>(i);
        if (slot.last == kNoEntry) {
            slot = {hashes[i], keyOffsets[i], static_cast<std::uint32_t>(folded.size()), position, position};
        } else {
            m_next[slot.last] = position;
            slot.last = position;
        }
        if (feedback != nullptr && (i + 1) % kEntriesPerYield == 0) {
            feedback->yield();
        }
    }
}

std::uint64_t EntryIndex::hashOfKey(std::string_view folded)
{
    return std::hash<std::string_view>()(folded);
}

void EntryIndex::makeKey(std::string_view id, Key& key) const
{
    key.folded.clear();
    m_comparison.appendFoldKey(id, key.folded);
    key.hash = hashOfKey(key.folded);
}

EntryIndex::Slot& EntryIndex::slotOf(std::string_view folded, std::uint64_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = m_slots[at];
        if (slot.last == kNoEntry || (slot.hash == hash && std::string_view(m_keys).substr(
                                                               slot.keyOffset, slot.keyLength) == folded)) {
            return slot;
        }
    }
}

EntryIndex::Slot* EntryIndex::lookUp(const Key& key) const
{
    Slot& slot = slotOf(key.folded, key.hash);
    return slot.last == kNoEntry ? nullptr : &slot;
}

std::optional<std::size_t> EntryIndex::firstUntaken(Slot& slot) const
{
    // Entries taken at the front of the chain are passed for good, so each is walked once.
    while (slot.first != kNoEntry && m_taken[slot.first]) {
        slot.first = m_next[slot.first];
    }
    if (slot.first == kNoEntry) {
        return std::nullopt;
    }
    return slot.first;
}

std::optional<std::size_t> EntryIndex::find(std::string_view id) const
{
    makeKey(id, m_scratch);
    Slot* slot = lookUp(m_scratch);
    return slot == nullptr ? std::nullopt : firstUntaken(*slot);
}

void EntryIndex::take(std::size_t position)
{
    m_taken[position] = true;
}

EntryIndex::Matches EntryIndex::takeEach(std::size_t count,
                                         const std::function<std::string_view(std::size_t)>& idAt,
                                         Feedback* feedback)
{
    Matches matches{std::vector<std::uint32_t>(count, kNoEntry), std::vector<bool>(count, false)};
    // The keys of the ID being looked up and of those asked for ahead, the i-th at i % size.
    std::array<Key, kLookAhead> keys;
    const auto askFor = [&](std::size_t i) {
        Key& key = keys[i % kLookAhead];
        makeKey(idAt(i), key);
        __builtin_prefetch(&homeSlot(key));
    };
    for (std::size_t i = 0; i < std::min(count, kLookAhead); ++i) {
        askFor(i);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 * kLookAhead < count) {
            __builtin_prefetch(idAt(i + 2 * kLookAhead).data());
        }
        if (i + kLookAhead / 2 < count) {
            if (const Slot& arrived = homeSlot(keys[(i + kLookAhead / 2) % kLookAhead]);
                arrived.last != kNoEntry) {
                __builtin_prefetch(m_keys.data() + arrived.keyOffset);
            }
        }
        if (Slot* slot = lookUp(keys[i % kLookAhead])) {
            matches.named[i] = true;
            if (const auto entry = firstUntaken(*slot)) {
                matches.taken[i] = static_cast<std::uint32_t>(*entry);
                take(*entry);
            }
        }
        if (i + kLookAhead < count) {
            askFor(i + kLookAhead);  // into the place of this ID's key
        }
        if (feedback != nullptr && (i + 1) % kEntriesPerYield == 0) {
            feedback->yield();
        }
    }
    return matches;
}

}  // namespace quillane
