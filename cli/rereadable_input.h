// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quillane {

// A dropped file is read twice: as STR, then, when that gives no entry, as delimited text. A
// pipe or standard input ("-") can be read only once, so such an input is read once into an
// anonymous file in memory, and the path returned reads that copy from its start. Any other
// path is returned as it is, for the readers to judge. Throws Failure when the input cannot be
// opened or read.
std::string rereadablePath(const std::string& path);

}  // namespace quillane
