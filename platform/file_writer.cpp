// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <utility>

#include "platform/failure.h"
#include "platform/file_access.h"
#include "platform/file_identity.h"

namespace quillane {

namespace {

constexpr std::size_t kBlockSize = 1 << 20;
// The kinds of temporary file of a save: the bytes that will replace the file, and the copy of
// its old bytes while it is written in place.
constexpr std::string_view kNewBytes = "new";
constexpr std::string_view kOldBytes = "old";
// The copy of the old bytes is made read-only once they are all in it and synced: a copy so
// marked that a killed save left means the file may hold part of the new bytes.
constexpr mode_t kWritableCopyMode = 0600;
constexpr mode_t kWholeCopyMode = 0400;

[[noreturn]] void fail(int error)
{
    throw Failure(fileErrorMessage(error));
}

// A folder to create, rename and sync files in. A folder that may be written but not read is
// opened only as a place (it is then not synced, and not searched for stale files).
FileDescriptor openFolder(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    return FileDescriptor(fd);
}

// The folder and the name of a path as written: "a/b" gives "a" and "b", "b" gives "." and "b".
std::pair<std::string, std::string> splitPath(const std::string& path)
{
    const std::filesystem::path whole(path);
    const std::string folder = whole.parent_path().string();
    return {folder.empty() ? "." : folder, whole.filename().string()};
}

// The folder that holds the opened file, and its name there: where the kernel says the file
// is, or else the path as given when it names the file itself rather than a link to it. Each
// is taken only when the name leads to the very file that is open; false when none does.
bool findPlace(int fd, const struct stat& status, const std::string& path, FileDescriptor& folder,
               std::string& name)
{
    std::string opened(PATH_MAX, '\0');
    const ssize_t length =
        ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), opened.data(), opened.size());
    opened.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    for (const std::string& candidate : {opened, path}) {
        if (candidate.empty()) {
            continue;
        }
        auto [folderPath, fileName] = splitPath(candidate);
        FileDescriptor candidateFolder = openFolder(folderPath);
        struct stat named {};
        if (candidateFolder.isOpen() && !fileName.empty() &&
            ::fstatat(candidateFolder.get(), fileName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == status.st_dev && named.st_ino == status.st_ino) {
            folder = std::move(candidateFolder);
            name = std::move(fileName);
            return true;
        }
    }
    return false;
}

// Writes every byte of `from` over the start of `to`, both from their beginnings, and leaves
// both at their beginnings again; returns how many, or -1 with errno set.
off_t copyBytes(int from, int to)
{
    if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0) {
        return -1;
    }
    char block[64 * 1024];  // on the stack: putting old bytes back must not fail for memory
    off_t copied = 0;
    for (;;) {
        const ssize_t n = ::read(from, block, sizeof block);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 || (n > 0 && !writeAll(to, std::string_view(block, static_cast<std::size_t>(n))))) {
            return -1;
        }
        if (n == 0) {
            return ::lseek(from, 0, SEEK_SET) == 0 && ::lseek(to, 0, SEEK_SET) == 0 ? copied : -1;
        }
        copied += n;
    }
}

bool isWholeCopy(int copy)
{
    struct stat status {};
    return ::fstat(copy, &status) == 0 && (status.st_mode & 07777) == kWholeCopyMode;
}

// Puts the old bytes back that a save in place, killed once their copy was whole, left beside
// the file `name` in `folder`, and removes that copy. Returns 0, or the error that kept them
// from being put back (the copy then stays).
int putBackKilledSave(int folder, const std::string& name)
{
    int error = 0;
    forEachStaleTemporaryFile(folder, name, kOldBytes, [&](int copy, const char* copyName) {
        if (error != 0 || !isWholeCopy(copy)) {
            return;
        }
        const FileDescriptor target(
            ::openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
        const off_t size = target.isOpen() ? copyBytes(copy, target.get()) : -1;
        if (size < 0 || ::ftruncate(target.get(), size) != 0 || ::fsync(target.get()) != 0) {
            error = errno;
            return;
        }
        ::unlinkat(folder, copyName, 0);
    });
    return error;
}

// After a rename the folder holds the new name only in memory until it is synced. A folder
// opened only as a place, or a file system that cannot sync folders, is left as it is.
void syncFolder(int folder)
{
    if (::fsync(folder) != 0 && errno != EBADF && errno != EINVAL) {
        fail(errno);
    }
}

}  // namespace

void undoKilledSave(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return;  // reading it reports what is wrong
    }
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    FileDescriptor folder;
    std::string name;
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        !findPlace(file.get(), status, path, folder, name)) {
        return;
    }
    if (const int error = putBackKilledSave(folder.get(), name); error != 0) {
        fail(error);
    }
}

AtomicFileWriter::AtomicFileWriter(const std::string& path)
{
    m_buffer.reserve(kBlockSize);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            fail(errno);
        }
        startNewFile(path);
        return;
    }
    if (S_ISDIR(status.st_mode)) {
        fail(EISDIR);
    }
    if (S_ISBLK(status.st_mode)) {
        fail(ENODEV);  // a disk is no file to save into, as it is none to read from
    }
    // A regular file is opened for reading too, for the copy of its old bytes (one that may
    // be written but not read can still be replaced). A pipe is opened without waiting for a
    // reader: without one the open fails at once.
    const bool regular = S_ISREG(status.st_mode);
    int fd = ::open(path.c_str(), (regular ? O_RDWR : O_WRONLY | O_NONBLOCK) | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && regular && errno == EACCES) {
        fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    }
    if (fd < 0) {
        fail(errno);
    }
    m_target = FileDescriptor(fd);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        fail(errno);
    }
    if ((opened.st_mode & S_IFMT) != (status.st_mode & S_IFMT)) {
        fail(ENODEV);  // something else took the name meanwhile
    }
    if (!regular) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        m_out = fd;
        return;
    }
    if (findPlace(fd, opened, path, m_folder, m_name)) {
        // A save in place that was killed half-way is undone first: what this save copies
        // and keeps is then the file as it was.
        if (const int error = putBackKilledSave(m_folder.get(), m_name); error != 0) {
            fail(error);
        }
        if (::fstat(fd, &opened) != 0) {
            fail(errno);
        }
        removeStaleTemporaryFiles(m_folder.get(), m_name, kNewBytes);
        if (opened.st_nlink == 1) {
            startReplacing(opened);
        }
    } else {
        m_name = splitPath(path).second;  // names the copy of the old bytes only
    }
    if (m_way != Way::Replace) {
        startInPlace(opened);
    }
}

void AtomicFileWriter::startNewFile(const std::string& path)
{
    auto [folderPath, name] = splitPath(path);
    if (name.empty() || name == "." || name == "..") {
        fail(EISDIR);
    }
    m_folder = openFolder(folderPath);
    if (!m_folder.isOpen()) {
        fail(errno);
    }
    m_name = std::move(name);
    removeStaleTemporaryFiles(m_folder.get(), m_name, kNewBytes);
    // Made as any new file is made: the umask, or a default ACL of the folder, decides its mode.
    if (!m_newBytes.create(m_folder.get(), m_name, kNewBytes, 0666)) {
        fail(errno);
    }
    m_way = Way::Replace;
    m_out = m_newBytes.fd();
}

// Replacing works when the folder takes a new file and the new file can be given everything
// of the old one; otherwise nothing is changed, and the file is written in place.
void AtomicFileWriter::startReplacing(const struct stat& status)
{
    // Only its owner may read it until it has the file's own mode.
    if (!m_newBytes.create(m_folder.get(), m_name, kNewBytes, 0600)) {
        if (errno == EACCES || errno == EPERM || errno == EROFS) {
            return;
        }
        fail(errno);
    }
    if (!takeIdentity(m_target.get(), status, m_newBytes.fd())) {
        m_newBytes.remove();
        return;
    }
    m_way = Way::Replace;
    m_out = m_newBytes.fd();
}

void AtomicFileWriter::startInPlace(const struct stat& status)
{
    if (!m_folder.isOpen() || !m_oldBytes.create(m_folder.get(), m_name, kOldBytes, 0600)) {
        std::error_code ignored;
        m_copyFolder = openFolder(std::filesystem::temp_directory_path(ignored).string());
        if (!m_copyFolder.isOpen() || !m_oldBytes.create(m_copyFolder.get(), m_name, kOldBytes, 0600)) {
            fail(errno);
        }
    }
    // Writable until it is whole, whatever the umask made of it.
    if (::fchmod(m_oldBytes.fd(), kWritableCopyMode) != 0) {
        fail(errno);
    }
    const off_t copied = copyBytes(m_target.get(), m_oldBytes.fd());
    if (copied < 0 || ::fsync(m_oldBytes.fd()) != 0) {
        fail(errno == EBADF ? EACCES : errno);  // EBADF: the file may be written but not read
    }
    if (copied != status.st_size) {
        fail(EAGAIN);  // it changed while it was copied
    }
    // Marked whole only once its bytes are on the disk, and the mark too before the file changes.
    if (::fchmod(m_oldBytes.fd(), kWholeCopyMode) != 0 || ::fsync(m_oldBytes.fd()) != 0) {
        fail(errno);
    }
    m_way = Way::InPlace;
    m_out = m_target.get();
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (!m_committed && m_way == Way::InPlace) {
        putOldBytesBack();
    }
}

// After a failed write in place: the file gets its old bytes again, and the copy goes once
// they are safe there. A copy that could not be put back stays where it is.
void AtomicFileWriter::putOldBytesBack() noexcept
{
    if (!m_targetChanged) {
        return;
    }
    const off_t size = copyBytes(m_oldBytes.fd(), m_target.get());
    if (size < 0 || ::ftruncate(m_target.get(), size) != 0 || ::fsync(m_target.get()) != 0) {
        m_oldBytes.release();
    }
}

void AtomicFileWriter::write(std::string_view bytes)
{
    if (m_buffer.size() + bytes.size() > kBlockSize) {
        flush();
    }
    if (bytes.size() > kBlockSize) {
        m_buffer = bytes;
        flush();
        return;
    }
    m_buffer.append(bytes);
}

void AtomicFileWriter::flush()
{
    if (m_buffer.empty()) {
        return;
    }
    m_targetChanged = m_targetChanged || m_way == Way::InPlace;
    if (!writeAll(m_out, m_buffer)) {
        fail(errno);
    }
    if (m_way == Way::Replace) {
        // The disk starts on these bytes now, while the rest is being made, so that the sync
        // before the rename has less left to wait for. A failure shows there, if anywhere.
        ::sync_file_range(m_out, static_cast<off_t>(m_written), static_cast<off_t>(m_buffer.size()),
                          SYNC_FILE_RANGE_WRITE);
    }
    m_written += m_buffer.size();
    m_buffer.clear();
}

void AtomicFileWriter::commit()
{
    flush();
    if (m_way == Way::Direct) {
        if (::close(m_target.release()) != 0) {
            fail(errno);
        }
        m_committed = true;
        return;
    }
    if (m_way == Way::Replace) {
        // A failure leaves the old file; the temporary file goes with this writer.
        if (::fsync(m_out) != 0 ||
            ::renameat(m_folder.get(), m_newBytes.name().c_str(), m_folder.get(), m_name.c_str()) != 0) {
            fail(errno);
        }
        m_newBytes.release();
        m_committed = true;
        syncFolder(m_folder.get());
    } else {
        // A failure puts the old bytes back, as this writer goes.
        if (::ftruncate(m_out, static_cast<off_t>(m_written)) != 0 || ::fsync(m_out) != 0) {
            fail(errno);
        }
        m_committed = true;
        m_oldBytes.remove();
    }
    if (m_folder.isOpen()) {
        // Old bytes that a killed save in place had copied are of no use now.
        removeStaleTemporaryFiles(m_folder.get(), m_name, kOldBytes);
    }
}

}  // namespace quillane
