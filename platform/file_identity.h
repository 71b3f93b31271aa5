// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

namespace quillane {

// Gives the file open as `copy` what makes the file open as `original` (whose status is
// `status`) the user's file beyond its bytes: owner and group, extended attributes (POSIX ACLs
// are among them) and mode. False, with errno set, when any of them cannot be given, for
// example an owner that only a privileged process may give.
bool takeIdentity(int original, const struct stat& status, int copy);

}  // namespace quillane
