// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/failure.h"
#include "platform/memory_check.h"
#include "platform/text_length.h"

namespace quillane {

namespace {

constexpr std::size_t kBlockSize = 1 << 20;
constexpr char kCtrlZ = '\x1a';

// What the readers read: regular files, and pipes, which end when their writer is done. A
// device is never opened (it may never end, like /dev/zero, or opening it may do something).
bool isReadableKind(mode_t mode)
{
    return S_ISREG(mode) || S_ISFIFO(mode);
}

// errno for a path that names something other than a readable file.
int notReadableError(mode_t mode)
{
    return S_ISDIR(mode) ? EISDIR : ENODEV;
}

// The file opened for reading; not open, with errno set, when it cannot be.
FileDescriptor openForReading(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !isReadableKind(status.st_mode)) {
        errno = notReadableError(status.st_mode);
        return FileDescriptor();
    }
    // Opening does not wait: a named pipe without a writer would wait for one for ever, and
    // reads as empty instead. Reading waits as usual.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.isOpen()) {
        return file;
    }
    if (::fstat(file.get(), &status) == 0 && !isReadableKind(status.st_mode)) {
        file.reset();
        errno = notReadableError(status.st_mode);
        return file;
    }
    ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    return file;
}

// The block to read a file in: a small file gets one of about its own size, not a whole
// megabyte, which dropping many small files would otherwise cost each time.
std::size_t blockSizeFor(int fd)
{
    constexpr std::size_t kSmallest = 4096;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uint64_t>(status.st_size) < kBlockSize) {
        return std::max(static_cast<std::size_t>(status.st_size), kSmallest);
    }
    return kBlockSize;
}

// What storedFileSize() tells of a file with this status.
std::uint64_t storedSize(const struct stat& status)
{
    constexpr std::uint64_t kBlockUnit = 512;  // what st_blocks counts
    if (!S_ISREG(status.st_mode) || status.st_size <= 0) {
        return 0;
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    // A file system may keep the last part of a file inside its block, or a small file in
    // its directory entry: a block's worth of bytes without storage is no hole.
    const auto stored = static_cast<std::uint64_t>(status.st_blocks) * kBlockUnit;
    return stored + static_cast<std::uint64_t>(status.st_blksize) >= size ? size : 0;
}

// A buffer of `size` bytes that are not zeroed first: they are all read into before use.
std::unique_ptr<char[]> uninitializedBytes(std::size_t size)
{
    ensureMemoryFor(size);
    return std::make_unique_for_overwrite<char[]>(size);
}

// Reads up to `size` bytes, retrying after interruptions; returns -1 on an error.
ssize_t readSome(int fd, char* data, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, data, size);
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

}  // namespace

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool isRegularFileOrPipe(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && isReadableKind(status.st_mode);
}

std::string absolutePath(const std::string& path)
{
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    return absolute.empty() ? path : absolute.lexically_normal().string();
}

std::uint64_t storedFileSize(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? storedSize(status) : 0;
}

LineReader::LineReader(const std::string& path, std::size_t blockSize) : m_file(openForReading(path))
{
    if (!m_file.isOpen()) {
        throw Failure(fileErrorMessage(errno));
    }
    m_capacity =
        blockSize != 0 ? blockSize : blockSizeFor(m_file.get());  // grow() adds when a line needs more
    m_buffer = uninitializedBytes(m_capacity);
}

// Moves what is left to the front and reads more behind it; false when nothing more came.
bool LineReader::fill()
{
    if (m_eof) {
        return false;
    }
    if (m_begin > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_end == m_capacity) {
        grow();
    }
    const ssize_t n = readSome(m_file.get(), m_buffer.get() + m_end, m_capacity - m_end);
    if (n < 0) {
        throw Failure(fileErrorMessage(errno));
    }
    if (n == 0) {
        m_eof = true;
        return false;
    }
    // Nothing from a Ctrl+Z on belongs to the file.
    if (const void* stop = std::memchr(m_buffer.get() + m_end, kCtrlZ, static_cast<std::size_t>(n))) {
        m_end = static_cast<std::size_t>(static_cast<const char*>(stop) - m_buffer.get());
        m_eof = true;
        return true;
    }
    m_end += static_cast<std::size_t>(n);
    return true;
}

// The buffer is full of one line that has not ended: twice the room, up to what the longest
// text and its line end take.
void LineReader::grow()
{
    constexpr std::size_t kLongestLine = kLongestText + 2;  // with CR LF
    if (m_capacity >= kLongestLine) {
        ensureTextLength(m_capacity);  // throws
    }
    const std::size_t capacity = std::min(m_capacity * 2, kLongestLine);
    std::unique_ptr<char[]> bigger = uninitializedBytes(capacity);
    std::memcpy(bigger.get(), m_buffer.get(), m_end);
    m_buffer = std::move(bigger);
    m_capacity = capacity;
}

bool LineReader::next(std::string_view& line)
{
    std::size_t searched = m_begin;
    const char* lineFeed = nullptr;
    for (;;) {
        lineFeed = static_cast<const char*>(std::memchr(m_buffer.get() + searched, '\n', m_end - searched));
        if (lineFeed != nullptr) {
            break;
        }
        const std::size_t scanned = m_end - m_begin;
        if (!fill()) {
            if (m_begin == m_end) {
                return false;
            }
            break;  // a last line without a line end
        }
        searched = m_begin + scanned;
    }
    const char* first = m_buffer.get() + m_begin;
    const char* last = lineFeed != nullptr ? lineFeed : m_buffer.get() + m_end;
    m_begin = static_cast<std::size_t>(last - m_buffer.get()) + (lineFeed != nullptr ? 1 : 0);

    std::string_view text(first, static_cast<std::size_t>(last - first));
    // A CR is never part of a line: before the LF it belongs to the line end, elsewhere it is dropped.
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    if (text.find('\r') == std::string_view::npos) {
        line = text;
        return true;
    }
    m_line.assign(text);
    std::erase(m_line, '\r');
    line = m_line;
    return true;
}

std::string readWholeFile(const std::string& path)
{
    const FileDescriptor file = openForReading(path);
    if (!file.isOpen()) {
        throw openFailure(path, errno);
    }
    // Room for what a stored file holds, taken once; anything else grows as it is read, each
    // step checked against the memory there is.
    struct stat status {};
    const auto stored = ::fstat(file.get(), &status) == 0 ? static_cast<std::size_t>(storedSize(status)) : 0;
    ensureMemoryFor(stored);
    std::string content;
    content.reserve(stored);
    const std::size_t blockSize = blockSizeFor(file.get());
    const std::unique_ptr<char[]> block = uninitializedBytes(blockSize);
    for (;;) {
        const ssize_t n = readSome(file.get(), block.get(), blockSize);
        if (n < 0) {
            throw openFailure(path, errno);
        }
        if (n == 0) {
            return content;
        }
        if (content.size() + static_cast<std::size_t>(n) > content.capacity()) {
            const std::size_t room =
                std::max(2 * content.capacity(), content.size() + static_cast<std::size_t>(n));
            ensureMemoryFor(room);
            content.reserve(room);
        }
        content.append(block.get(), static_cast<std::size_t>(n));
    }
}

}  // namespace quillane
