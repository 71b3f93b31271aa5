#pragma once

namespace quillane {

// A table of a million rows is hundreds of megabytes in small allocations; backing the heap
// with transparent huge pages halves the time spent in page faults and TLB misses. The C
// library reads that switch only when a process starts, so this starts the program once more
// with it set (unless it is set already); when that cannot be done the program goes on as it is.
void restartWithHugePages(char** argv);

}  // namespace quillane
