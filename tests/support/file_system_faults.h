// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ways to make reading and writing fail for real, also for root, whom permission bits do not
// stop. Each undoes itself when it goes out of scope, also when the test fails; each tells
// whether it could be set up, so that a test can skip where the system does not allow it.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <string>

namespace quillane::test {

// The immutable attribute (chattr +i): the file cannot be written, replaced or removed, and
// nothing can be created in or removed from the folder.
class ImmutableFlag {
public:
    explicit ImmutableFlag(std::string path) : m_path(std::move(path)) { m_set = change(true); }
    ~ImmutableFlag()
    {
        if (m_set) {
            change(false);
        }
    }
    ImmutableFlag(const ImmutableFlag&) = delete;
    ImmutableFlag& operator=(const ImmutableFlag&) = delete;

    bool isSet() const { return m_set; }

private:
    bool change(bool immutable) const
    {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::string m_path;
    bool m_set = false;
};

// A mount on an existing folder, unmounted again at the end.
class Mount {
public:
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    ~Mount()
    {
        if (m_mounted) {
            ::umount2(m_folder.c_str(), MNT_DETACH);
        }
    }

    bool isMounted() const { return m_mounted; }
    std::string path(const std::string& name) const { return m_folder + "/" + name; }

    // A memory file system of `bytes` bytes on `folder`.
    static Mount tinyFileSystem(std::string folder, std::size_t bytes)
    {
        Mount mount(std::move(folder));
        const std::string options = "size=" + std::to_string(bytes);
        mount.m_mounted = ::mount("tmpfs", mount.m_folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
        return mount;
    }

    // `folder` bound onto itself read-only: its files stay readable, nothing in it can change.
    static Mount readOnly(std::string folder)
    {
        Mount mount(std::move(folder));
        const char* path = mount.m_folder.c_str();
        mount.m_mounted = ::mount(path, path, nullptr, MS_BIND, nullptr) == 0;
        if (mount.m_mounted &&
            ::mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            ::umount2(path, MNT_DETACH);
            mount.m_mounted = false;
        }
        return mount;
    }

    Mount(Mount&& other) noexcept : m_folder(std::move(other.m_folder)), m_mounted(other.m_mounted)
    {
        other.m_mounted = false;
    }

private:
    explicit Mount(std::string folder) : m_folder(std::move(folder)) {}

    std::string m_folder;
    bool m_mounted = false;
};

// The calling thread checks file permissions as an unprivileged user (file-system user ID
// "nobody", which also drops root's capabilities to override permissions), until the end.
class UnprivilegedFileAccess {
public:
    UnprivilegedFileAccess()
    {
        ::setfsuid(kNobody);
        m_active = ::setfsuid(static_cast<uid_t>(-1)) == kNobody;
    }
    ~UnprivilegedFileAccess() { ::setfsuid(0); }
    UnprivilegedFileAccess(const UnprivilegedFileAccess&) = delete;
    UnprivilegedFileAccess& operator=(const UnprivilegedFileAccess&) = delete;

    bool isActive() const { return m_active; }

private:
    static constexpr int kNobody = 65534;
    bool m_active = false;
};

// Ends the test process when the scope takes longer than `seconds`: a hang becomes a failure.
class Deadline {
public:
    explicit Deadline(unsigned seconds) { ::alarm(seconds); }
    ~Deadline() { ::alarm(0); }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
};

// No file of this process may grow beyond `bytes`: a write past that fails with EFBIG (the
// signal that would end the process for it is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_previous.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

// Fills the file system that holds `folder` to the last byte, with a file named "filler".
inline void fillFileSystem(const std::string& folder)
{
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::string block(4096, 'f');
    for (std::size_t size = block.size(); fd >= 0 && size > 0; size /= 2) {
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    }
    if (fd >= 0) {
        ::close(fd);
    }
}

}  // namespace quillane::test
