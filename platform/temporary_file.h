// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/file_descriptor.h"

namespace quillane {

// A file that a save keeps beside the file it saves, under a hidden name made from that file's
// name, a kind and six random characters: ".<name>~quillane-<kind>-XXXXXX". A long name is cut
// so that the whole name still fits the folder's limit. The file stays locked (flock) while it
// is open, which tells a live save's file from one that a killed save left behind.
class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile() { remove(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates one in the folder `folder` (a descriptor that stays open meanwhile) for the file
    // named `forName`, with `mode` as creating files gives it (the umask and a default ACL of the
    // folder apply). False, with errno set, when it cannot be created.
    bool create(int folder, std::string_view forName, std::string_view kind, mode_t mode);

    int fd() const { return m_file.get(); }
    const std::string& name() const { return m_name; }

    // Removes the file. Nothing when there is none.
    void remove();
    // Closes the file and leaves it where it is: it was renamed into place, or it is kept.
    void release();

private:
    int m_folder = -1;
    std::string m_name;
    FileDescriptor m_file;
};

// Calls `handle` with each file of that kind for `forName` in `folder` that no live save holds,
// as a save that was killed leaves them: open for reading and locked, and its name there.
void forEachStaleTemporaryFile(int folder, std::string_view forName, std::string_view kind,
                               const std::function<void(int file, const char* name)>& handle);

// Removes the files of that kind for `forName` in `folder` that no live save holds.
void removeStaleTemporaryFiles(int folder, std::string_view forName, std::string_view kind);

}  // namespace quillane
