// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table/row_table.h"

namespace quillane {

class PairReplacer;

// The pairs' results for the texts of a table's first rows, worked out block by block: by a
// second thread, which starts at once, and by the thread that asks for them, which takes the
// next block nobody took while the one it needs is not done yet. Neither waits for the other
// to finish a share of its own.
//
// Each block keeps its results in a buffer of its own, made once with room for them, so that
// the threads do not queue on the allocator's lock, and a finished block is never written again.
//
// While results are worked out, the texts of the rows to be scanned must stay as they are, and
// the rows must stay where they are in memory: the results own the table's reservation, which
// lets rows be added only into the room it made.
class PartialResults {
public:
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Fuzzing builds: the short tables of fuzz inputs reach the second thread and the handing
    // of blocks between the two threads.
    static constexpr std::size_t kRowsWorthASecondThread = 2;
    static constexpr std::size_t kRowsPerBlock = 2;
#else
    // Smaller tables are scanned on the calling thread alone: starting a thread costs about as
    // much as scanning a few hundred texts.
    static constexpr std::size_t kRowsWorthASecondThread = 4096;
    // Enough rows that taking a block costs nothing next to scanning it, few enough that
    // neither thread waits long for the other's last one.
    static constexpr std::size_t kRowsPerBlock = 512;
#endif

    // Row i is scanned when `toScan[i]` is true. When a second thread cannot be started, the
    // calling thread works out every block.
    PartialResults(const RowTable& table, RowTable::Reservation reservation, std::vector<bool> toScan,
                   const PairReplacer& replacer);
    ~PartialResults();  // stops the second thread and waits for it
    PartialResults(const PartialResults&) = delete;
    PartialResults& operator=(const PartialResults&) = delete;

    // Row `row`'s text after the pairs; nothing when the row is not scanned or no pair occurs
    // in its text. Rows are asked for in order. A failure of the second thread is thrown here.
    std::optional<std::string_view> resultFor(std::size_t row);

private:
    struct Block {
        std::string texts;  // the results, one after another
        std::atomic<bool> done{false};
    };

    bool workOutNextBlock();  // false when every block is taken

    const RowTable& m_table;
    const RowTable::Reservation m_reservation;  // ends only after the second thread
    const std::vector<bool> m_toScan;
    const PairReplacer& m_replacer;
    const std::size_t m_blockCount;
    const std::unique_ptr<Block[]> m_blocks;
    // By row: where its result stands in its block's texts, start and length, or npos.
    std::vector<std::pair<std::size_t, std::size_t>> m_spans;
    std::atomic<std::size_t> m_nextBlock{0};
    std::atomic<bool> m_stopping{false};
    std::future<void> m_secondThread;  // last: destroyed, and so waited for, first
};

}  // namespace quillane
