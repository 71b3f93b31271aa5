// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "cli/options.h"
#include "platform/failure.h"
#include "platform/file_access.h"

namespace quillane {

// Runs `step`; a failure whose message does not name the file it concerns gets the file's
// name in front ("標準入力" for "-"), so that the user of a script knows which of its files
// the message is about. A message that names the file already is left as it is.
template <typename Step>
auto concerning(const std::string& path, Step&& step)
{
    try {
        return step();
    } catch (const Failure& failure) {
        const std::string* named = failure.namedFile();
        if (path != kStandardStream && named != nullptr && *named == absolutePath(path)) {
            throw;
        }
        throw Failure((path == kStandardStream ? std::string("標準入力") : path) + ": " + failure.what());
    }
}

}  // namespace quillane
