// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <memory>

namespace quillane {

namespace {

constexpr std::size_t kRandomLength = 6;

// What every such name for `forName` and `kind` starts with: the six random characters follow.
std::string namePrefix(int folder, std::string_view forName, std::string_view kind)
{
    long limit = ::fpathconf(folder, _PC_NAME_MAX);
    if (limit <= 0) {
        limit = NAME_MAX;
    }
    std::string suffix = "~quillane-";
    suffix.append(kind).append("-");
    const std::size_t fixed = 1 + suffix.size() + kRandomLength;
    std::size_t cut = std::min(
        forName.size(), static_cast<std::size_t>(limit) - std::min(fixed, static_cast<std::size_t>(limit)));
    // A cut inside a UTF-8 character would leave a name that no program can show.
    while (cut > 0 && cut < forName.size() && (static_cast<unsigned char>(forName[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    std::string prefix = ".";
    prefix.append(forName.substr(0, cut)).append(suffix);
    return prefix;
}

std::string randomLetters()
{
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kRandomLength] = {};
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // Names that another process may also choose: creating them exclusively sorts that out.
        static std::atomic<unsigned> counter{static_cast<unsigned>(::getpid())};
        const unsigned value = counter++;
        for (std::size_t i = 0; i < kRandomLength; ++i) {
            bytes[i] = static_cast<unsigned char>(value >> (i * 5));
        }
    }
    std::string letters;
    for (unsigned char byte : bytes) {
        letters += kLetters[byte % kLetters.size()];
    }
    return letters;
}

bool isSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when `name` in `folder` is still the file open as `fd`, and that file has a name at all.
bool namesOpenFile(int folder, const char* name, int fd)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && S_ISREG(opened.st_mode) &&
           ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && isSameFile(opened, named);
}

}  // namespace

bool TemporaryFile::create(int folder, std::string_view forName, std::string_view kind, mode_t mode)
{
    remove();
    const std::string prefix = namePrefix(folder, forName, kind);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix + randomLetters();
        FileDescriptor file(
            ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!file.isOpen()) {
            if (errno == EEXIST) {
                continue;
            }
            return false;
        }
        // Another save that clears away stale files may have taken the lock first, or even
        // removed the file already: it is then that save's to remove, and another name is tried.
        // (A file system without locks lets every file pass as locked.)
        const bool lockedByAnother = ::flock(file.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (lockedByAnother || !namesOpenFile(folder, name.c_str(), file.get())) {
            continue;
        }
        m_folder = folder;
        m_name = std::move(name);
        m_file = std::move(file);
        return true;
    }
    errno = EEXIST;
    return false;
}

void TemporaryFile::remove()
{
    if (m_file.isOpen()) {
        ::unlinkat(m_folder, m_name.c_str(), 0);
    }
    release();
}

void TemporaryFile::release()
{
    m_file.reset();
    m_name.clear();
}

void forEachStaleTemporaryFile(int folder, std::string_view forName, std::string_view kind,
                               const std::function<void(int file, const char* name)>& handle)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return;
    }
    // Closed however the loop ends: what it allocates may fail.
    struct CloseListing {
        void operator()(DIR* entries) const { ::closedir(entries); }
    };
    const std::unique_ptr<DIR, CloseListing> entries(::fdopendir(listing));
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    const std::string prefix = namePrefix(folder, forName, kind);
    while (const dirent* entry = ::readdir(entries.get())) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + kRandomLength || !name.starts_with(prefix)) {
            continue;
        }
        // A live save holds its file locked; the lock of a killed one went with its process.
        const FileDescriptor file(
            ::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (file.isOpen() && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0 &&
            namesOpenFile(folder, entry->d_name, file.get())) {
            handle(file.get(), entry->d_name);
        }
    }
}

void removeStaleTemporaryFiles(int folder, std::string_view forName, std::string_view kind)
{
    forEachStaleTemporaryFile(folder, forName, kind,
                              [folder](int, const char* name) { ::unlinkat(folder, name, 0); });
}

}  // namespace quillane
