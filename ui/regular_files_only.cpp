// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/regular_files_only.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/failure.h"

namespace quillane {

// Judges a path by stat, which follows symbolic links, so a link to a pipe is refused like the
// pipe itself.
void refuseAllButRegularFiles(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) {
        return;
    }
    throw openFailure(path, ENODEV);
}

}  // namespace quillane
