#include "cli/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/failure.h"
#include "platform/file_access.h"

namespace quillane {

void writeStandardOutput(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw Failure("標準出力: " + systemErrorText(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace quillane
