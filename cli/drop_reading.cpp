#include "cli/drop_reading.h"

#include "cli/failure_naming.h"
#include "cli/rereadable_input.h"
#include "merge/drop_processing.h"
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

}  // namespace quillane
