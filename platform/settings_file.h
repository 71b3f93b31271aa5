// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace quillane {

// An initialization file of "[Section]" lines and "key=value" lines. Reading fails only for
// want of memory: a missing, unreadable or damaged file gives the default. Writing a key
// replaces its line where it stands (or adds it at the end of its section, or adds the
// section at the end) and keeps every other byte of the file; the file is created when
// missing. Keys and sections are matched ignoring ASCII letter case, as initialization files
// always were. Values are read trimmed, without surrounding double quotes; a value is written
// as one line (line breaks in it are dropped).
class SettingsFile {
public:
    explicit SettingsFile(std::string path);

    const std::string& path() const { return m_path; }

    std::string read(std::string_view section, std::string_view key,
                     std::string_view defaultValue = {}) const;

    // Throws Failure("<path> に書き込めません") when the file cannot be written, and when it
    // has no write permission bit left (a read-only file is not replaced, also not by root).
    void write(std::string_view section, std::string_view key, std::string_view value);

private:
    std::string m_path;
};

// The same rules on text in memory, so that they can be tested and fuzzed without files.
std::string readSettingsValue(std::string_view content, std::string_view section, std::string_view key,
                              std::string_view defaultValue);
std::string writeSettingsValue(std::string_view content, std::string_view section, std::string_view key,
                               std::string_view value);

}  // namespace quillane
