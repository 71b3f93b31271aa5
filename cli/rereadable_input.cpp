// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/rereadable_input.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "platform/failure.h"
#include "platform/file_access.h"
#include "platform/file_descriptor.h"

namespace quillane {

namespace {

bool isPipe(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// Opens a pipe as the readers do: without waiting for a writer (a pipe that has none reads as
// empty), then reading with waits.
FileDescriptor openPipe(const std::string& path)
{
    FileDescriptor pipe(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!pipe.isOpen()) {
        throw openFailure(path, errno);
    }
    ::fcntl(pipe.get(), F_SETFL, ::fcntl(pipe.get(), F_GETFL) & ~O_NONBLOCK);
    return pipe;
}

// Copies everything `input` gives into a new file in memory, which stays open until the
// process ends; returns its descriptor.
int copyIntoMemory(int input)
{
    FileDescriptor copy(::memfd_create("quillane-input", MFD_CLOEXEC));
    if (!copy.isOpen()) {
        throw Failure(fileErrorMessage(errno));
    }
    std::vector<char> block(1 << 20);
    for (;;) {
        const ssize_t got = ::read(input, block.data(), block.size());
        if (got == 0) {
            return copy.release();
        }
        if (got < 0 && errno != EINTR) {
            throw Failure(fileErrorMessage(errno));
        }
        if (got > 0 && !writeAll(copy.get(), std::string_view(block.data(), static_cast<std::size_t>(got)))) {
            throw Failure(fileErrorMessage(errno));
        }
    }
}

}  // namespace

std::string rereadablePath(const std::string& path)
{
    int copy = -1;
    if (path == kStandardStream) {
        copy = copyIntoMemory(STDIN_FILENO);
    } else if (isPipe(path)) {
        copy = copyIntoMemory(openPipe(path).get());
    } else {
        return path;
    }
    return "/proc/self/fd/" + std::to_string(copy);
}

}  // namespace quillane
