// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace quillane {

// Writes all of `bytes` to standard output, straight to the descriptor: nothing waits in a
// buffer for a flush that could fail unseen. A failed write (a full disk, a pipe whose reader
// has gone) is a Failure naming standard output, with the system's text for the error.
void writeStandardOutput(std::string_view bytes);

}  // namespace quillane
