// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_identity.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

namespace {

// The names of a file's extended attributes; empty where the file system has none.
bool attributeNames(int fd, std::vector<std::string>& names)
{
    names.clear();
    std::string list;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            return errno == ENOTSUP;
        }
        list.resize(static_cast<std::size_t>(size));
        const ssize_t listed = ::flistxattr(fd, list.data(), list.size());
        if (listed >= 0) {
            list.resize(static_cast<std::size_t>(listed));
            break;
        }
        if (errno != ERANGE) {  // ERANGE: the list grew meanwhile
            return false;
        }
    }
    for (std::size_t begin = 0; begin < list.size();) {
        const std::size_t end = list.find('\0', begin);
        names.emplace_back(list, begin, end - begin);
        begin = end + 1;
    }
    return true;
}

// The value of one attribute; false when it has none (any more).
bool attributeValue(int fd, const std::string& name, std::string& value)
{
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0) {
            return false;
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
}

// Makes the attributes of `copy` those of `original`: each one set where it differs, and those
// that the new file got from its folder (a default ACL) but the original lacks removed.
bool takeAttributes(int original, int copy)
{
    std::vector<std::string> wanted;
    std::vector<std::string> present;
    if (!attributeNames(original, wanted) || !attributeNames(copy, present)) {
        return false;
    }
    for (const std::string& name : present) {
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
            ::fremovexattr(copy, name.c_str()) != 0) {
            return false;
        }
    }
    std::string value;
    std::string current;
    for (const std::string& name : wanted) {
        if (!attributeValue(original, name, value)) {
            return false;
        }
        if (attributeValue(copy, name, current) && current == value) {
            continue;  // given by the system already, as a security label may be
        }
        if (::fsetxattr(copy, name.c_str(), value.data(), value.size(), 0) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool takeIdentity(int original, const struct stat& status, int copy)
{
    struct stat current {};
    if (::fstat(copy, &current) != 0) {
        return false;
    }
    // The owner first: changing it clears set-user-ID bits and file capabilities, which the
    // attributes and the mode then bring back.
    if ((current.st_uid != status.st_uid || current.st_gid != status.st_gid) &&
        ::fchown(copy, status.st_uid, status.st_gid) != 0) {
        return false;
    }
    return takeAttributes(original, copy) && ::fchmod(copy, status.st_mode & 07777) == 0;
}

}  // namespace quillane
