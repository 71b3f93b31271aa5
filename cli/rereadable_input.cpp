#include "cli/rereadable_input.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "cli/options.h"
#include "platform/failure.h"
#include "platform/file_access.h"

namespace quillane {

namespace {

bool isPipe(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// Opens a pipe as the readers do: without waiting for a writer (a pipe that has none reads as
// empty), then reading with waits.
int openPipe(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        throw openFailure(path, errno);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Closes the descriptor it holds, unless it was released.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

void writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno != EINTR) {
            throw Failure(fileErrorMessage(errno));
        }
        if (written > 0) {
            data += written;
            size -= static_cast<std::size_t>(written);
        }
    }
}

// Copies everything `input` gives into a new file in memory, which stays open until the
// process ends; returns its descriptor.
int copyIntoMemory(int input)
{
    Descriptor copy(::memfd_create("quillane-input", MFD_CLOEXEC));
    if (copy.get() < 0) {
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
        if (got > 0) {
            writeAll(copy.get(), block.data(), static_cast<std::size_t>(got));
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
        const Descriptor input(openPipe(path));
        copy = copyIntoMemory(input.get());
    } else {
        return path;
    }
    return "/proc/self/fd/" + std::to_string(copy);
}

}  // namespace quillane
