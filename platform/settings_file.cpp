// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings_file.h"

#include <sys/stat.h>

#include <optional>
#include <vector>

#include "platform/failure.h"
#include "platform/file_access.h"
#include "platform/file_writer.h"

namespace quillane {

namespace {

// One line of the file: its text runs from `begin` to `end` (without CR or LF); the next line
// starts at `next`, which equals `end` only for a last line without a line end.
struct Line {
    std::size_t begin;
    std::size_t end;
    std::size_t next;
};

std::vector<Line> splitLines(std::string_view content)
{
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < content.size()) {
        std::size_t newline = content.find('\n', begin);
        std::size_t next = newline == std::string_view::npos ? content.size() : newline + 1;
        std::size_t end = newline == std::string_view::npos ? content.size() : newline;
        if (end > begin && content[end - 1] == '\r') {
            --end;
        }
        lines.push_back({begin, end, next});
        begin = next;
    }
    return lines;
}

std::string_view trimSpaces(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The name of a section line "[name]", or nothing for any other line.
std::optional<std::string_view> sectionName(std::string_view line)
{
    line = trimSpaces(line);
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    std::size_t close = line.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return trimSpaces(line.substr(1, close - 1));
}

bool isKeyLine(std::string_view line, std::string_view key)
{
    std::size_t equals = line.find('=');
    return equals != std::string_view::npos &&
           equalIgnoringAsciiCase(trimSpaces(line.substr(0, equals)), key);
}

std::string_view valueOfKeyLine(std::string_view line)
{
    std::string_view value = trimSpaces(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

// The lines of the first section of that name: from its section line (excluded) to the next
// section line. Nothing when the file has no such section.
struct SectionSpan {
    std::size_t header;  // index of the section line
    std::size_t last;    // index one past its last line
};

std::optional<SectionSpan> findSection(std::string_view content, const std::vector<Line>& lines,
                                       std::string_view section)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = sectionName(content.substr(lines[i].begin, lines[i].end - lines[i].begin));
        if (!name || !equalIgnoringAsciiCase(*name, section)) {
            continue;
        }
        std::size_t last = i + 1;
        while (last < lines.size() &&
               !sectionName(content.substr(lines[last].begin, lines[last].end - lines[last].begin))) {
            ++last;
        }
        return SectionSpan{i, last};
    }
    return std::nullopt;
}

std::string_view lineText(std::string_view content, const Line& line)
{
    return content.substr(line.begin, line.end - line.begin);
}

// New lines follow the file's own line ends; a new file gets CR LF.
std::string_view lineEndOf(std::string_view content)
{
    if (content.find("\r\n") != std::string_view::npos) {
        return "\r\n";
    }
    return content.find('\n') != std::string_view::npos ? "\n" : "\r\n";
}

// Ends an unfinished last line, so that what follows starts a line of its own. A CR there
// only needs its LF: another line end after it would make the CR part of the line's text.
void finishLastLine(std::string& text, std::string_view eol)
{
    if (!text.empty() && text.back() != '\n') {
        text += text.back() == '\r' ? std::string_view("\n") : eol;
    }
}

// A value is one line: line breaks in it would start lines of their own.
std::string singleLine(std::string_view value)
{
    std::string line;
    for (char c : value) {
        if (c != '\r' && c != '\n') {
            line += c;
        }
    }
    return line;
}

bool isReadOnlyFile(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 0222) == 0;
}

}  // namespace

std::string readSettingsValue(std::string_view content, std::string_view section, std::string_view key,
                              std::string_view defaultValue)
{
    std::vector<Line> lines = splitLines(content);
    if (auto span = findSection(content, lines, section)) {
        for (std::size_t i = span->header + 1; i < span->last; ++i) {
            std::string_view line = lineText(content, lines[i]);
            if (isKeyLine(line, key)) {
                return std::string(valueOfKeyLine(line));
            }
        }
    }
    return std::string(defaultValue);
}

std::string writeSettingsValue(std::string_view content, std::string_view section, std::string_view key,
                               std::string_view value)
{
    const std::string_view eol = lineEndOf(content);
    const std::string keyLine = std::string(key) + "=" + singleLine(value);
    std::vector<Line> lines = splitLines(content);
    std::string result(content);

    auto span = findSection(content, lines, section);
    if (!span) {
        finishLastLine(result, eol);
        result += '[';
        result += section;
        result += ']';
        result += eol;
        result += keyLine;
        result += eol;
        return result;
    }

    for (std::size_t i = span->header + 1; i < span->last; ++i) {
        if (isKeyLine(lineText(content, lines[i]), key)) {
            return result.replace(lines[i].begin, lines[i].end - lines[i].begin, keyLine);
        }
    }

    // A new key goes after the section's last line that is not blank, so that blank lines
    // before the next section stay where they are.
    std::size_t after = span->header;
    for (std::size_t i = span->header + 1; i < span->last; ++i) {
        if (!trimSpaces(lineText(content, lines[i])).empty()) {
            after = i;
        }
    }
    const Line& anchor = lines[after];
    if (anchor.next == content.size() && content.back() != '\n') {  // the last line, without a line end
        finishLastLine(result, eol);
        return result + keyLine;
    }
    return result.insert(anchor.next, keyLine + std::string(eol));
}

SettingsFile::SettingsFile(std::string path) : m_path(std::move(path)) {}

std::string SettingsFile::read(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const
{
    try {
        if (!isRegularFileOrPipe(m_path)) {
            return std::string(defaultValue);
        }
        std::string content = readWholeFile(m_path);
        return readSettingsValue(content, section, key, defaultValue);
    } catch (const std::exception& caught) {
        // The file may well hold a value: running out of memory is told as such.
        if (failureMessage(caught) == kOutOfMemoryMessage) {
            throw;
        }
        return std::string(defaultValue);
    }
}

void SettingsFile::write(std::string_view section, std::string_view key, std::string_view value)
{
    const Failure cannotWrite(m_path + " に書き込めません");
    // The write bits are the user's word that the file must stay as it is, also for root,
    // whom the operating system would let replace it.
    if (isReadOnlyFile(m_path)) {
        throw cannotWrite;
    }
    try {
        std::string content;
        if (isRegularFileOrPipe(m_path)) {
            content = readWholeFile(m_path);
        }
        AtomicFileWriter writer(m_path);
        writer.write(writeSettingsValue(content, section, key, value));
        writer.commit();
    } catch (const Failure&) {
        throw cannotWrite;
    }
}

}  // namespace quillane
