// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_descriptor.h"

namespace quillane {

// Writes all of `bytes` to the descriptor, going on after interruptions and partial writes.
// False, with errno set, when a write fails.
bool writeAll(int fd, std::string_view bytes);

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

    // The next line, or false at the end of the file. The view lives until the next call.
    bool next(std::string_view& line);

private:
    bool fill();
    void grow();

    FileDescriptor m_file;
    std::unique_ptr<char[]> m_buffer;  // never zeroed: only what was read is looked at
    std::size_t m_capacity = 0;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_eof = false;
    std::string m_line;
};

// Reads a whole file (a delimited file is held in memory while it is cut into lines). Throws
// openFailure() when it cannot be opened or read.
std::string readWholeFile(const std::string& path);

}  // namespace quillane
