#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_descriptor.h"
#include "platform/temporary_file.h"

namespace quillane {

// The user-facing message for an operating-system error of reading or writing a file.
std::string fileErrorMessage(int error);
// A short Japanese text for an operating-system error, as shown after a failed open.
std::string systemErrorText(int error);

// True for a file the readers read: a regular file or a pipe (not a folder, not a device).
bool isRegularFileOrPipe(const std::string& path);
std::string absolutePath(const std::string& path);

// The size of a regular file whose bytes are all stored: what reading it can be expected to
// give. 0 for anything else: a pipe or a device, whose size says nothing, or a sparse file,
// whose holes (which read as zeros) hold nothing a reader keeps.
std::uint64_t storedFileSize(const std::string& path);

// Reads a file in large blocks and hands out its lines. A line ends at LF; the CR of a CR LF
// and any other CR are not part of it. A Ctrl+Z ends the file. Throws Failure with
// fileErrorMessage() when the file cannot be opened or read, and when a line is longer than
// any text can be.
class LineReader {
public:
    // Blocks of `blockSize` bytes; 0 for the usual: a megabyte, or about the size of a smaller
    // file.
    explicit LineReader(const std::string& path, std::size_t blockSize = 0);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line, or false at the end of the file. The view lives until the next call.
    bool next(std::string_view& line);

private:
    bool fill();
    void grow();

    int m_fd = -1;
    std::unique_ptr<char[]> m_buffer;  // never zeroed: only what was read is looked at
    std::size_t m_capacity = 0;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_eof = false;
    std::string m_line;
};

// Reads a whole file (a delimited file is held in memory while it is cut into lines). Throws
// Failure with `formatMessage(path, errno)` when it cannot be opened or read.
std::string readWholeFile(const std::string& path,
                          const std::function<std::string(int error)>& formatMessage);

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
// file. Failures are thrown as Failure with fileErrorMessage().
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

}  // namespace quillane
