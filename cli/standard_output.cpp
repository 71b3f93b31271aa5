// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/failure.h"
#include "platform/file_access.h"

namespace quillane {

// Hands the bytes to writeAll and turns a false result into a Failure, reading errno before
// another call can change it.
void writeStandardOutput(std::string_view bytes)
{
    if (!writeAll(STDOUT_FILENO, bytes)) {
        throw Failure("標準出力: " + systemErrorText(errno));
    }
}

}  // namespace quillane
