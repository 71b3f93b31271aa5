#include "files/entry_index.h"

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

}  // namespace

// The entries are hashed in one pass first, so that each one's slot can be asked for while
// the entries before it are put in.
EntryIndex::EntryIndex(const EntryList& list, const TextComparison& comparison, Feedback* feedback)
    : m_comparison(comparison),
      m_slots(std::bit_ceil(std::max<std::size_t>(list.count() + list.count() / 3, 16))),
      m_next(list.count(), kNone),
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
        if (slot.last == kNone) {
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
        if (slot.last == kNone ||
            (slot.hash == hash && std::string_view(m_keys).substr(slot.keyOffset, slot.keyLength) == folded)) {
            return slot;
        }
    }
}

EntryIndex::Slot* EntryIndex::lookUp(const Key& key) const
{
    Slot& slot = slotOf(key.folded, key.hash);
    return slot.last == kNone ? nullptr : &slot;
}

void EntryIndex::prefetch(const Key& key) const
{
    const std::size_t mask = m_slots.size() - 1;
    const std::uint64_t hash = key.hash;
    __builtin_prefetch(&m_slots[hash & mask]);
    if (m_prefetchCount >= kPrefetchStages / 2) {
        const Slot& earlier = m_slots[m_prefetched[(m_prefetchCount - kPrefetchStages / 2) % kPrefetchStages] & mask];
        if (earlier.last != kNone) {
            __builtin_prefetch(m_keys.data() + earlier.keyOffset);
        }
    }
    m_prefetched[m_prefetchCount++ % kPrefetchStages] = hash;
}

std::optional<std::size_t> EntryIndex::find(std::string_view id) const
{
    makeKey(id, m_scratch);
    return find(m_scratch);
}

std::optional<std::size_t> EntryIndex::find(const Key& key) const
{
    Slot* slot = lookUp(key);
    if (slot == nullptr) {
        return std::nullopt;
    }
    // Entries taken at the front of the chain are passed for good, so each is walked once.
    while (slot->first != kNone && m_taken[slot->first]) {
        slot->first = m_next[slot->first];
    }
    if (slot->first == kNone) {
        return std::nullopt;
    }
    return slot->first;
}

bool EntryIndex::contains(const Key& key) const
{
    return lookUp(key) != nullptr;
}

void EntryIndex::take(std::size_t position)
{
    m_taken[position] = true;
}

}  // namespace quillane
