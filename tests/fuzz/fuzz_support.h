// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "platform/text_comparison.h"

namespace quillane::fuzz {

// A broken property ends the run like a crash, so that libFuzzer keeps the input.
[[noreturn]] inline void propertyBroken(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
    std::abort();
}

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::quillane::fuzz::propertyBroken(#condition, __FILE__, __LINE__))

// The code pages the targets run under, picked by one input byte: mostly the default (932),
// also another double-byte code page whose trail bytes include the ASCII letters (936) and a
// single-byte one (1252). Each is built once: building reads the whole converter table.
inline const CodePage& codePageFor(std::uint8_t selector)
{
    static const CodePage shiftJis(932);
    static const CodePage gbk(936);
    static const CodePage western(1252);
    switch (selector % 4) {
        case 2:
            return gbk;
        case 3:
            return western;
        default:
            return shiftJis;
    }
}

inline const TextComparison& comparisonFor(const CodePage& codePage)
{
    static const TextComparison shiftJis(codePageFor(0), "ja");
    static const TextComparison gbk(codePageFor(2), "ja");
    static const TextComparison western(codePageFor(3), "ja");
    if (&codePage == &codePageFor(2)) {
        return gbk;
    }
    if (&codePage == &codePageFor(3)) {
        return western;
    }
    return shiftJis;
}

// A file in memory that the readers open by path like any other file, without touching a disk.
class MemoryFile {
public:
    MemoryFile() : m_fd(::memfd_create("quillane-fuzz", MFD_CLOEXEC))
    {
        if (m_fd < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    ~MemoryFile() { ::close(m_fd); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    const std::string& path() const { return m_path; }

    void assign(std::string_view bytes)
    {
        if (::ftruncate(m_fd, 0) != 0 ||
            ::pwrite(m_fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
            std::perror("memory file");
            std::abort();
        }
    }

private:
    int m_fd;
    std::string m_path;
};

}  // namespace quillane::fuzz
