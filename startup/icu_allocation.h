// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillane {

// ICU does not recover from every allocation that fails: in some it crashes (setting up its
// cache of collators), and others it remembers for the rest of the process as data that is
// not there, so that the code page or the collation is then reported as unusable. A program
// that can end with its failure calls this first thing in main, before any use of ICU: when
// an allocation of ICU fails, the process writes `report` (a whole line) to standard error and
// ends at once with status 1. The text must stay valid for the life of the process.
void endProcessWhenIcuRunsOutOfMemory(const char* report);

}  // namespace quillane
