// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quillane {

// What a dropped file that gives no STR entry is read as, told by its first bytes alone, before
// any parser sees it.
enum class DropFormat {
    Delimited,
    Xliff,  // after an optional byte-order mark and blanks: "<?xml" or "<xliff"
    Po,     // after blank lines and "#" comment lines: a line that starts `msgctxt "` or `msgid "`
};

// Reads the file only as far as its first line that is not blank (nor, for PO, a comment).
// A path that names no file or pipe is Delimited. Throws Failure when the file cannot be read.
DropFormat dropFormatOf(const std::string& path);

}  // namespace quillane
