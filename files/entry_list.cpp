// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/entry_list.h"

#include <functional>

#include "platform/failure.h"
#include "platform/text_comparison.h"

namespace quillane {

std::string_view idOfLine(std::string_view line)
{
    // "=" is a single byte below every trail byte, so a byte search finds the first character "=".
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? line : line.substr(0, equals);
}

void EntryList::clear()
{
    m_bytes.clear();
    m_lines.clear();
    m_sortedBy = kUnsorted;
}

// A text that lies in the buffer, taken from this list and given back to it, is copied
// first: growing the buffer would free it.
bool EntryList::holds(std::string_view text) const
{
    const std::less_equal<const char*> notAfter;
    return !text.empty() && notAfter(m_bytes.data(), text.data()) &&
           notAfter(text.data() + text.size(), m_bytes.data() + m_bytes.size());
}

void EntryList::append(std::string_view line)
{
    if (holds(line)) {
        append(std::string(line));
        return;
    }
    m_lines.push_back({m_bytes.size(), idOfLine(line).size(), line.size()});
    m_bytes.append(line);
    m_sortedBy = kUnsorted;
}

// The line splits at its first "=", which may lie inside `id`.
void EntryList::append(std::string_view id, std::string_view text)
{
    if (holds(id) || holds(text)) {
        append(std::string(id) + "=" + std::string(text));
        return;
    }
    m_lines.push_back({m_bytes.size(), idOfLine(id).size(), id.size() + 1 + text.size()});
    m_bytes.append(id).append(1, '=').append(text);
    m_sortedBy = kUnsorted;
}

const EntryList::Line& EntryList::checkedLine(std::size_t position) const
{
    if (position >= m_lines.size()) {
        throw Failure("リストのインデックスが範囲を超えています (" + std::to_string(position) + ")");
    }
    return m_lines[position];
}

std::string_view EntryList::lineAt(std::size_t position) const
{
    const Line& line = checkedLine(position);
    return std::string_view(m_bytes).substr(line.offset, line.length);
}

std::string_view EntryList::idAt(std::size_t position) const
{
    const Line& line = checkedLine(position);
    return std::string_view(m_bytes).substr(line.offset, line.idLength);
}

std::string_view EntryList::textAt(std::size_t position) const
{
    const Line& line = checkedLine(position);
    // A line without "=" has an empty text.
    const std::size_t textOffset = std::min(line.idLength + 1, line.length);
    return std::string_view(m_bytes).substr(line.offset + textOffset, line.length - textOffset);
}

// The new line goes to the end of the buffer: the old one may be shorter. Its ID is copied
// from the buffer once the buffer has room, so that copying cannot move it.
void EntryList::replaceTextAt(std::size_t position, std::string_view text)
{
    const Line old = checkedLine(position);
    if (holds(text)) {
        replaceTextAt(position, std::string(text));
        return;
    }
    const std::size_t offset = m_bytes.size();
    m_bytes.reserve(offset + old.idLength + 1 + text.size());
    m_bytes.append(m_bytes.data() + old.offset, old.idLength).append(1, '=').append(text);
    m_lines[position] = {offset, old.idLength, old.idLength + 1 + text.size()};
    m_sortedBy = kUnsorted;
}

void EntryList::sortByLines(const TextComparison& comparison, Feedback* feedback)
{
    if (m_sortedBy == comparison.identity() || m_lines.size() < 2) {
        m_sortedBy = comparison.identity();
        return;
    }
    std::vector<std::string_view> lines;
    lines.reserve(m_lines.size());
    std::size_t total = 0;
    for (const Line& line : m_lines) {
        lines.push_back(std::string_view(m_bytes).substr(line.offset, line.length));
        total += line.length;
    }
    std::string bytes;
    bytes.reserve(total);
    std::vector<Line> sorted;
    sorted.reserve(m_lines.size());
    for (const std::uint32_t position : comparison.sortedOrder(lines, feedback)) {
        sorted.push_back({bytes.size(), m_lines[position].idLength, m_lines[position].length});
        bytes.append(lines[position]);
    }
    m_bytes.swap(bytes);
    m_lines.swap(sorted);
    m_sortedBy = comparison.identity();
}

void EntryList::retainIf(const std::function<bool(std::size_t position)>& keep)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (keep(i)) {
            m_lines[kept++] = m_lines[i];
        }
    }
    m_lines.resize(kept);
}

}  // namespace quillane
