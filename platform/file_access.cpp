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

int openForReading(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !isReadableKind(status.st_mode)) {
        errno = notReadableError(status.st_mode);
        return -1;
    }
    // Opening does not wait: a named pipe without a writer would wait for one for ever, and
    // reads as empty instead. Reading waits as usual.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    if (::fstat(fd, &status) == 0 && !isReadableKind(status.st_mode)) {
        ::close(fd);
        errno = notReadableError(status.st_mode);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// The block to read a file in: a small file gets one of about its own size, not a whole
// megabyte (zeroed), which dropping many small files would otherwise cost each time.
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

std::string fileErrorMessage(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "ファイルが見つかりません";
    case ENAMETOOLONG:
    case EINVAL:
        return "ファイル名の指定が間違っています";
    case EMFILE:
    case ENFILE:
        return "オープンしたファイルが多すぎます";
    case EACCES:
    case EPERM:
    case EROFS:
        return "ファイルへのアクセスが拒否されました";
    default:
        return "I/O エラー (" + std::to_string(error) + ")";
    }
}

std::string systemErrorText(int error)
{
    switch (error) {
    case ENOENT:
        return "指定されたファイルが見つかりません";
    case ENOTDIR:
        return "指定されたパスが見つかりません";
    case EACCES:
    case EPERM:
        return "アクセスが拒否されました";
    case EISDIR:
        return "指定されたパスはフォルダーです";
    case ENODEV:
        return "指定されたパスはファイルではありません";
    case ENAMETOOLONG:
        return "ファイル名が長すぎます";
    case EMFILE:
    case ENFILE:
        return "開いているファイルが多すぎます";
    case EIO:
        return "入出力エラーが発生しました";
    case ENOSPC:
        return "ディスクに十分な空き領域がありません";
    case EPIPE:
        return "パイプは終了しました";
    default: {
        std::string text = std::strerror(error);
        while (!text.empty() && (text.back() == '.' || static_cast<unsigned char>(text.back()) <= ' ')) {
            text.pop_back();
        }
        return text;
    }
    }
}

bool isExistingFile(const std::string& path)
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

LineReader::LineReader(const std::string& path)
{
    m_fd = openForReading(path);
    if (m_fd < 0) {
        throw Failure(fileErrorMessage(errno));
    }
    m_buffer.resize(blockSizeFor(m_fd));  // fill() grows it when a line needs more
}

LineReader::~LineReader()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

// Moves what is left to the front and reads more behind it; false when nothing more came.
bool LineReader::fill()
{
    if (m_eof) {
        return false;
    }
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_end == m_buffer.size()) {
        m_buffer.resize(m_buffer.size() * 2);  // a line longer than the buffer
    }
    const ssize_t n = readSome(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end);
    if (n < 0) {
        throw Failure(fileErrorMessage(errno));
    }
    if (n == 0) {
        m_eof = true;
        return false;
    }
    // Nothing from a Ctrl+Z on belongs to the file.
    if (const void* stop = std::memchr(m_buffer.data() + m_end, kCtrlZ, static_cast<std::size_t>(n))) {
        m_end = static_cast<std::size_t>(static_cast<const char*>(stop) - m_buffer.data());
        m_eof = true;
        return true;
    }
    m_end += static_cast<std::size_t>(n);
    return true;
}

bool LineReader::next(std::string_view& line)
{
    std::size_t searched = m_begin;
    const char* lineFeed = nullptr;
    for (;;) {
        lineFeed = static_cast<const char*>(std::memchr(m_buffer.data() + searched, '\n', m_end - searched));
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
    const char* first = m_buffer.data() + m_begin;
    const char* last = lineFeed != nullptr ? lineFeed : m_buffer.data() + m_end;
    m_begin = static_cast<std::size_t>(last - m_buffer.data()) + (lineFeed != nullptr ? 1 : 0);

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

std::string readWholeFile(const std::string& path, const std::function<std::string(int error)>& formatMessage)
{
    const int fd = openForReading(path);
    if (fd < 0) {
        throw Failure(formatMessage(errno));
    }
    std::string content;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && status.st_size > 0) {
        content.reserve(static_cast<std::size_t>(status.st_size));
    }
    std::string block(blockSizeFor(fd), '\0');
    for (;;) {
        const ssize_t n = readSome(fd, block.data(), block.size());
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            throw Failure(formatMessage(error));
        }
        if (n == 0) {
            break;
        }
        content.append(block.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

}  // namespace quillane
