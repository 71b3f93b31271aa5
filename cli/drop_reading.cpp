// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/drop_reading.h"

#include <exception>
#include <memory>
#include <system_error>
#include <utility>

#include "cli/failure_naming.h"
#include "cli/rereadable_input.h"
#include "merge/drop_processing.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "platform/text_comparison.h"

namespace quillane {

EntryList readDrop(const std::vector<std::string>& paths, const TextComparison& comparison,
                   Feedback& feedback)
{
    EntryList combined;
    for (const std::string& path : paths) {
        concerning(path, [&] { foldDroppedFile(rereadablePath(path), combined, comparison, feedback); });
    }
    return combined;
}

DropReading::DropReading(std::vector<std::string> paths, int codePageNumber)
{
    std::promise<EntryList> promise;
    m_combined = promise.get_future();
    auto work = [paths = std::move(paths), codePageNumber, promise = std::move(promise)]() mutable {
        try {
            const CodePage codePage(codePageNumber);
            const TextComparison comparison(codePage);
            SilentFeedback feedback;
            promise.set_value(readDrop(paths, comparison, feedback));
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
    };
    // Shared with the thread, so that the work is still here when no thread could be started.
    const auto read = std::make_shared<decltype(work)>(std::move(work));
    try {
        m_thread = std::thread([read] { (*read)(); });
    } catch (const std::system_error&) {
        // No thread could be started (the system's limit on threads, or no memory for its
        // stack): the drop is read here, before the table.
        (*read)();
    }
}

DropReading::~DropReading()
{
    if (m_thread.joinable()) {
        m_thread.detach();
    }
}

EntryList DropReading::combined()
{
    // The thread lets go of the list, or of the failure, before it ends: once it has ended,
    // this thread alone holds them.
    m_combined.wait();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    return m_combined.get();
}

}  // namespace quillane
