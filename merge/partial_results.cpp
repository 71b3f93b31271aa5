#include "merge/partial_results.h"

#include <algorithm>
#include <system_error>

#include "merge/pair_replacer.h"
#include "table/row_table.h"

namespace quillane {

PartialResults::PartialResults(const RowTable& table, RowTable::Reservation reservation,
                               std::vector<bool> toScan, const PairReplacer& replacer)
    : m_table(table),
      m_reservation(std::move(reservation)),
      m_toScan(std::move(toScan)),
      m_replacer(replacer),
      m_blockCount((m_toScan.size() + kRowsPerBlock - 1) / kRowsPerBlock),
      m_blockDone(new std::atomic<bool>[m_blockCount] {}),
      m_results(m_toScan.size())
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
    const std::size_t first = index * kRowsPerBlock;
    const std::size_t end = std::min(m_toScan.size(), first + kRowsPerBlock);
    for (std::size_t row = first; row < end; ++row) {
        if (m_toScan[row]) {
            m_results[row] = m_replacer.apply(m_table.at(row).text);
        }
    }
    m_blockDone[index].store(true, std::memory_order_release);
    return true;
}

std::optional<std::string> PartialResults::takeResult(std::size_t row)
{
    if (row >= m_toScan.size()) {
        return std::nullopt;
    }
    std::atomic<bool>& done = m_blockDone[row / kRowsPerBlock];
    while (!done.load(std::memory_order_acquire)) {
        if (!workOutNextBlock()) {
            m_secondThread.get();  // it has the block: wait for it, and pass its failure on
        }
    }
    return std::move(m_results[row]);
}

}  // namespace quillane
