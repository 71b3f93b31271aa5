// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/drop_reading.h"

#include <exception>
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
    m_thread =
        std::thread([paths = std::move(paths), codePageNumber, promise = std::move(promise)]() mutable {
            try {
                const CodePage codePage(codePageNumber);
                const TextComparison comparison(codePage);
                SilentFeedback feedback;
                promise.set_value(readDrop(paths, comparison, feedback));
            } catch (...) {
                promise.set_exception(std::current_exception());
            }
        });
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
    m_thread.join();
    return m_combined.get();
}

}  // namespace quillane
