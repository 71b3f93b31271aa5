// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillane {

// Ends the process with `status` at once, once everything is written: freeing a table of a
// million rows string by string costs more than the rest of a small merge, and a drop still
// read on the second thread is not waited for. Nothing buffered is flushed.
//
// A build with a sanitizer returns instead, so that its caller ends the usual way: every
// object is freed and LeakSanitizer then reports whatever was not.
void exitWithoutFreeing(int status);

}  // namespace quillane
