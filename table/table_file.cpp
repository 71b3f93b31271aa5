// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/table_file.h"

#include <algorithm>
#include <cstdint>

#include "files/str_file.h"
#include "platform/feedback.h"
#include "platform/file_access.h"
#include "platform/file_writer.h"
#include "platform/memory_check.h"
#include "table/row_table.h"

namespace quillane {

namespace {

// Regrowing the rows of a large table while it loads copies them again and again. Once the
// first rows are read, the bytes they took tell how many rows the whole file likely holds,
// and room for them and a quarter more (for the rows a merge adds) is taken once: never more
// than the least bytes a block takes allows, nothing for a file whose size says nothing of
// its content (a pipe, a sparse file), and nothing the memory left cannot hold.
class RoomFromFileSize {
public:
    explicit RoomFromFileSize(const std::string& path) : m_fileBytes(storedFileSize(path)) {}

    void noteRow(std::vector<Row>& rows)
    {
        if (rows.size() > kSampleRows) {
            return;
        }
        m_sampleBytes += kBlockBytes + rows.back().id.size() + rows.back().text.size();
        if (rows.size() == kSampleRows && m_fileBytes > 0) {
            const std::uint64_t likely = m_fileBytes * rows.size() / m_sampleBytes;
            const auto count =
                static_cast<std::size_t>(std::min(likely + likely / 4, m_fileBytes / kSmallestBlock));
            if (memoryAllows((count - rows.size()) * sizeof(Row))) {
                rows.reserve(count);
            }
        }
    }

private:
    static constexpr std::size_t kSampleRows = 4096;
    static constexpr std::uint64_t kBlockBytes = 36;  // of a block in canonical form, without its ID and text
    static constexpr std::uint64_t kSmallestBlock = 30;
    std::uint64_t m_fileBytes;
    std::uint64_t m_sampleBytes = 0;
};

// The entry that a row saves: its ID and current text.
StrEntryAt rowEntry(const RowTable& table)
{
    return [&table](std::size_t i) {
        const Row& row = table.at(i);
        return std::pair<std::string_view, std::string_view>(row.id, row.text);
    };
}

}  // namespace

void loadTable(const std::string& path, RowTable& table, const CodePage& codePage, Feedback& feedback)
{
    BatchedUpdate update(table);
    ProgressShown progress(feedback);

    // A save of this file that was killed while it wrote in place left part of its new bytes.
    undoKilledSave(path);
    // The file is read completely before the table is touched, so a failed load keeps the rows.
    std::vector<Row> rows;
    RoomFromFileSize room(path);
    readStrFile(path, codePage, [&rows, &room, &feedback](std::string_view id, std::string_view text) {
        Row& row = rows.emplace_back();
        row.number = static_cast<std::int32_t>(rows.size());
        row.id.assign(id);
        row.text.assign(text);
        room.noteRow(rows);
        feedback.yield();  // the window stays drawn while a large file is read
    });

    feedback.setProgressMaximum(static_cast<long long>(rows.size()));
    for (const Row& row : rows) {
        feedback.stepProgress();
        feedback.setStatus("データの読込：", row.id);
        feedback.yield();
    }
    // The rows are swapped in last, as nothing can fail: a status line that could not be
    // shown for want of memory leaves the table as it was, as any other failure does.
    feedback.beep();
    feedback.setStatus("読込件数：" + std::to_string(rows.size()));
    table.swapRows(rows);
}

void saveTable(const std::string& path, const RowTable& table, Feedback& feedback)
{
    writeStrFile(path, table.count(), rowEntry(table), feedback);
    feedback.beep();
    feedback.setStatus("書込件数：" + std::to_string(table.count()));
}

void formatTable(const RowTable& table, const StrTextSink& write)
{
    formatStrFile(table.count(), rowEntry(table), write);
}

}  // namespace quillane
