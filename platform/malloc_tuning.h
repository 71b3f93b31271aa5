#pragma once

namespace quillane {

// A table of a million rows is hundreds of megabytes in small allocations, and on a virtual
// machine every fresh page costs a fault. The C library is told to
//  - back its heap with transparent huge pages, which halves the time spent in page faults
//    and TLB misses;
//  - keep one heap for all threads: a second thread (reading a drop, scanning texts) would
//    otherwise get heaps of its own, whose pages are fresh and small;
//  - serve blocks of up to 32 MB from that heap and keep what is freed, so that the buffers
//    of one step are reused by the next instead of being unmapped and faulted in again.
// The C library reads these settings only when a process starts, so this starts the program
// once more with them (unless the environment sets any of them already); when that cannot be
// done the program goes on as it is.
void restartWithMallocTuning(char** argv);

}  // namespace quillane
