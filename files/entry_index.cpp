#include "files/entry_index.h"

#include <bit>
#include <functional>

#include "files/entry_list.h"
#include "platform/feedback.h"
#include "platform/text_comparison.h"

namespace quillane {

namespace {

constexpr std::size_t kEntriesPerYield = 4096;

}  // namespace

EntryIndex::EntryIndex(const EntryList& list, const TextComparison& comparison, Feedback* feedback)
    : m_comparison(comparison),
      m_slots(std::bit_ceil(std::max<std::size_t>(2 * list.count(), 16))),
      m_next(list.count(), kNone),
      m_taken(list.count(), false)
{
    std::vector<std::uint32_t> last(m_slots.size(), kNone);  // per slot: the latest entry so far
    for (std::size_t i = 0; i < list.count(); ++i) {
        const std::size_t offset = m_keys.size();
        comparison.appendFoldKey(list.idAt(i), m_keys);
        const std::string_view folded = std::string_view(m_keys).substr(offset);
        const std::uint64_t hash = std::hash<std::string_view>()(folded);
        Slot& slot = slotOf(folded, hash);
        const auto position = static_cast<std::uint32_t>(i);
        if (!slot.used) {
            slot = {hash, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(folded.size()), position, true};
        } else {
            m_keys.resize(offset);  // known already: its first entry's bytes serve
            m_next[last[static_cast<std::size_t>(&slot - m_slots.data())]] = position;
        }
        last[static_cast<std::size_t>(&slot - m_slots.data())] = position;
        if (feedback != nullptr && (i + 1) % kEntriesPerYield == 0) {
            feedback->yield();
        }
    }
}

EntryIndex::Slot& EntryIndex::slotOf(std::string_view folded, std::uint64_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = m_slots[at];
        if (!slot.used ||
            (slot.hash == hash && std::string_view(m_keys).substr(slot.keyOffset, slot.keyLength) == folded)) {
            return slot;
        }
    }
}

EntryIndex::Slot* EntryIndex::lookUp(std::string_view id) const
{
    m_scratch.clear();
    m_comparison.appendFoldKey(id, m_scratch);
    Slot& slot = slotOf(m_scratch, std::hash<std::string_view>()(m_scratch));
    return slot.used ? &slot : nullptr;
}

std::optional<std::size_t> EntryIndex::find(std::string_view id) const
{
    Slot* slot = lookUp(id);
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

bool EntryIndex::contains(std::string_view id) const
{
    return lookUp(id) != nullptr;
}

void EntryIndex::take(std::size_t position)
{
    m_taken[position] = true;
}

}  // namespace quillane
