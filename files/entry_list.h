// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

class Feedback;
class TextComparison;

// An ordered list of lines "ID=text", split at the first "=". Not a map: it keeps every line
// it is given, duplicates included, in the order given.
//
// The lines stand one after another in one buffer, each known by where it starts and how long
// its ID is: a drop can hold a million entries, and one allocation per line would cost more
// than reading them. Sorting lays the buffer out again in the new order, so the passes that
// walk a sorted list read memory front to back.
class EntryList {
public:
    std::size_t count() const { return m_lines.size(); }
    bool empty() const { return m_lines.empty(); }
    void clear();
    void reserve(std::size_t lines) { m_lines.reserve(lines); }
    // Room for this many bytes of lines: growing a buffer of a million lines step by step
    // would copy it and touch fresh memory each time.
    void reserveBytes(std::size_t bytes) { m_bytes.reserve(bytes); }

    void append(std::string_view line);
    void append(std::string_view id, std::string_view text);

    // Throws Failure("リストのインデックスが範囲を超えています (%d)") for a position outside.
    // A view stays valid until the list is next changed.
    std::string_view lineAt(std::size_t position) const;
    std::string_view idAt(std::size_t position) const;
    std::string_view textAt(std::size_t position) const;
    void replaceTextAt(std::size_t position, std::string_view text);

    // Orders by whole lines with the locale's comparison ignoring case; ties in any order.
    // A list left unchanged since it was last sorted with the same comparison is not sorted again.
    void sortByLines(const TextComparison& comparison, Feedback* feedback = nullptr);

    // Keeps the lines whose position `keep` accepts, in their order.
    void retainIf(const std::function<bool(std::size_t position)>& keep);

private:
    struct Line {
        std::size_t offset;    // where the line starts in m_bytes
        std::size_t idLength;  // bytes before the first "="
        std::size_t length;
    };

    const Line& checkedLine(std::size_t position) const;
    bool holds(std::string_view text) const;

    std::string m_bytes;  // the lines one after another; replaced texts leave their old bytes
    std::vector<Line> m_lines;
    // The identity of the comparison the lines are known to be sorted by: set by sortByLines,
    // cleared by any change that can break the order (dropping lines keeps it).
    static constexpr std::uint64_t kUnsorted = 0;  // no comparison has it
    std::uint64_t m_sortedBy = kUnsorted;
};

// The ID of a line: what stands before its first "=". A line without "=" is its own ID (no
// producer makes one).
std::string_view idOfLine(std::string_view line);

}  // namespace quillane
