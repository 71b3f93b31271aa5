// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quillane {

// The window reads regular files only: reading a pipe or a device could keep the window
// waiting for data that never comes, with no way to end the wait. Such a path is refused with
// the message of a file that cannot be opened, naming it. A path that names nothing, or a
// folder, goes on to the readers, which treat it as they always do.
void refuseAllButRegularFiles(const std::string& path);

}  // namespace quillane
