// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_descriptor.h"
#include "platform/temporary_file.h"

namespace quillane {

// Writes a file so that a failed save loses nothing. The path is opened as given, so the
// kernel's rules for following links apply, and the file that was opened is the one saved.
// - A new file, or a file with one link in a folder that takes new files, is written to a
//   temporary file beside it that takes the file's owner, group, extended attributes (ACLs)
//   and mode; commit() syncs it, renames it over the file and syncs the folder.
// - A file whose identity the temporary file cannot take, that has more links, or whose folder
//   takes no new files, is written in place, after a synced copy of its old bytes was made
//   beside it (or, when its folder takes no files, in the temporary folder). A write that fails
//   puts the old bytes back; the copy is removed once the file holds the one or the other.
// - A pipe or a character device is written directly; a block device is refused.
// Temporary files and copies that a killed save left are removed by the next save of that
// file; a save killed while it wrote in place is undone first (undoKilledSave). Failures are
// thrown as Failure with fileErrorMessage().
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& path);
    ~AtomicFileWriter();  // without commit(): removes the temporary file, or puts the old bytes back
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(std::string_view bytes);
    void commit();

private:
    enum class Way { Direct, Replace, InPlace };

    void startNewFile(const std::string& path);
    void startReplacing(const struct stat& status);
    void startInPlace(const struct stat& status);
    void flush();
    void putOldBytesBack() noexcept;

    Way m_way = Way::Direct;
    FileDescriptor m_target;  // the file as opened (an existing one)
    FileDescriptor m_folder;  // the folder that holds it by m_name, when known
    std::string m_name;
    TemporaryFile m_newBytes;  // Replace
    FileDescriptor m_copyFolder;
    TemporaryFile m_oldBytes;  // InPlace
    int m_out = -1;            // where write() goes
    std::string m_buffer;
    std::size_t m_written = 0;  // bytes written to m_out so far
    bool m_targetChanged = false;
    bool m_committed = false;
};

// A save in place that was killed after the copy of the old bytes was whole may have left the
// file at `path` with part of the new bytes: puts the old ones back from the copy beside it
// and removes the copy, so that the file reads as it was before that save. Nothing for a file
// without such a copy, or that is not a regular file. Throws Failure with fileErrorMessage()
// when the old bytes cannot be put back.
void undoKilledSave(const std::string& path);

}  // namespace quillane
