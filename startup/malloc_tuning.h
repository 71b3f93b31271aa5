// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillane {

// Settings of the C library's heap, made by each program as it starts; the core makes none.
//
// A table of a million rows is hundreds of megabytes in small allocations, and on a virtual
// machine every fresh page costs a fault. Called first thing in main, before any thread starts,
// this tells the C library to
//  - keep one heap for all threads: a second thread (reading a drop, scanning texts) would
//    otherwise get a heap of its own, whose pages are small and fresh;
//  - serve every block from that heap, large ones too, and keep what is freed, so that the
//    buffers of one step are reused by the next instead of being unmapped and faulted in again;
//  - grow the heap at once by room for the largest tables, which the kernel is asked to back
//    with transparent huge pages: that halves the time spent in page faults and TLB misses.
//    The room is address space only; pages come when they are first written. Beyond it the
//    heap grows as usual.
// This is done in the running process: starting it again with the C library's settings in
// the environment cost more than the rest of a small merge's set-up.
// When GLIBC_TUNABLES names any glibc.malloc setting, nothing is changed here: the
// environment's settings rule alone.
void tuneMalloc();

// Hands the heap's free pages back to the system. The heap keeps what is freed (see above),
// which suits a command that ends after one operation; the window calls this after each
// command, so that it does not hold the peak of its largest operation until it exits.
void returnFreeMemory();

}  // namespace quillane
