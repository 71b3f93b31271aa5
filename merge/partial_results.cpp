// SPDX-License-Identifier: GPL-3.0-or-later
#include "merge/partial_results.h"

#include <algorithm>
#include <system_error>

#include "merge/pair_replacer.h"
#include "table/row_table.h"

namespace quillane {

namespace {

constexpr std::size_t kNotFound = std::string::npos;

}  // namespace

PartialResults::PartialResults(const RowTable& table, RowTable::Reservation reservation,
                               std::vector<bool> toScan, const PairReplacer& replacer)
    : m_table(table),
      m_reservation(std::move(reservation)),
      m_toScan(std::move(toScan)),
      m_replacer(replacer),
      m_blockCount((m_toScan.size() + kRowsPerBlock - 1) / kRowsPerBlock),
      m_blocks(new Block[m_blockCount]),
      m_spans(m_toScan.size(), {0, kNotFound})
{
    if (m_toScan.size() < kRowsWorthASecondThread) {
        return;
    }
    try {
        m_secondThread = std::async(std::launch::async, [this] {
            while (workOutNextBlock()) {
            }
        });
    } catch (const std::system_error&) {
        // No thread could be started (the system's limit on threads, or no memory for its
        // stack): this thread takes every block, as in a small table.
    }
}

PartialResults::~PartialResults()
{
    m_stopping = true;
}

bool PartialResults::workOutNextBlock()
{
    if (m_stopping) {
        return false;
    }
    const std::size_t index = m_nextBlock.fetch_add(1);
    if (index >= m_blockCount) {
        return false;
    }
    Block& block = m_blocks[index];
    const std::size_t first = index * kRowsPerBlock;
    const std::size_t end = std::min(m_toScan.size(), first + kRowsPerBlock);
    // Room for twice the texts: replacements seldom make a text longer than that.
    std::size_t room = 0;
    for (std::size_t row = first; row < end; ++row) {
        room += m_toScan[row] ? 2 * m_table.at(row).text.size() : 0;
    }
    block.texts.reserve(room);
    for (std::size_t row = first; row < end; ++row) {
        const std::size_t start = block.texts.size();
        if (m_toScan[row] && m_replacer.appendApplied(m_table.at(row).text, block.texts)) {
            m_spans[row] = {start, block.texts.size() - start};
        }
    }
    block.done.store(true, std::memory_order_release);
    return true;
}

std::optional<std::string_view> PartialResults::resultFor(std::size_t row)
{
    if (row >= m_toScan.size()) {
        return std::nullopt;
    }
    Block& block = m_blocks[row / kRowsPerBlock];
    while (!block.done.load(std::memory_order_acquire)) {
        if (!workOutNextBlock()) {
            m_secondThread.get();  // it has the block: wait for it, and pass its failure on
        }
    }
    const auto [start, length] = m_spans[row];
    if (length == kNotFound) {
        return std::nullopt;
    }
    return std::string_view(block.texts).substr(start, length);
}

}  // namespace quillane
