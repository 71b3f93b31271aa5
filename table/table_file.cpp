#include "table/table_file.h"

#include <filesystem>

#include "files/str_file.h"
#include "platform/feedback.h"
#include "table/row_table.h"

namespace quillane {

namespace {

// Hides the progress indicator when the operation ends, however it ends.
class ProgressShown {
public:
    explicit ProgressShown(Feedback& feedback) : m_feedback(feedback)
    {
        m_feedback.showProgress();
        m_feedback.resetProgress();
    }
    ~ProgressShown() { m_feedback.hideProgress(); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

private:
    Feedback& m_feedback;
};

// An upper bound for the entries of a file, from the least bytes a block takes: reserving it
// costs nothing until rows are written, and saves regrowing a large table while it loads.
std::size_t likelyEntryCount(const std::string& path)
{
    constexpr std::size_t kSmallestBlock = 30;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::size_t>(size / kSmallestBlock);
}

// The entry that a row saves: its ID and current text.
StrEntryAt rowEntry(const RowTable& table)
{
    return [&table](std::size_t i) {
        const Row& row = table.at(i);
        return std::pair<std::string_view, std::string_view>(row.id, row.text);
    };
}

}  // namespace

void LoadTable(const std::string& path, RowTable& table, const CodePage& codePage, Feedback& feedback)
{
    BatchedUpdate update(table);
    ProgressShown progress(feedback);

    // The file is read completely before the table is touched, so a failed load keeps the rows.
    std::vector<Row> rows;
    rows.reserve(likelyEntryCount(path));
    readStrFile(path, codePage, [&rows, &feedback](std::string_view id, std::string_view text) {
        Row& row = rows.emplace_back();
        row.number = static_cast<std::int32_t>(rows.size());
        row.id.assign(id);
        row.text.assign(text);
        feedback.yield();  // the window stays drawn while a large file is read
    });

    feedback.setProgressMaximum(static_cast<long long>(rows.size()));
    for (const Row& row : rows) {
        feedback.stepProgress();
        feedback.setStatus("データの読込：", row.id);
        feedback.yield();
    }
    table.swapRows(rows);

    feedback.beep();
    feedback.setStatus("読込件数：" + std::to_string(table.count()));
}

void SaveTable(const std::string& path, const RowTable& table, Feedback& feedback)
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
