#include "files/entry_list.h"

#include <algorithm>
#include <numeric>

#include "platform/failure.h"
#include "platform/text_comparison.h"

namespace quillane {

std::string_view idOfLine(std::string_view line)
{
    // "=" is a single byte below every trail byte, so a byte search finds the first character "=".
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? line : line.substr(0, equals);
}

std::string_view textOfLine(std::string_view line)
{
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
}

void EntryList::append(std::string_view id, std::string_view text)
{
    std::string line;
    line.reserve(id.size() + 1 + text.size());
    line.append(id).append(1, '=').append(text);
    m_lines.push_back(std::move(line));
}

void EntryList::checkPosition(std::size_t position) const
{
    if (position >= m_lines.size()) {
        throw Failure("リストのインデックスが範囲を超えています (" + std::to_string(position) + ")");
    }
}

const std::string& EntryList::lineAt(std::size_t position) const
{
    checkPosition(position);
    return m_lines[position];
}

std::string_view EntryList::idAt(std::size_t position) const
{
    return idOfLine(lineAt(position));
}

std::string_view EntryList::textAt(std::size_t position) const
{
    return textOfLine(lineAt(position));
}

void EntryList::replaceTextAt(std::size_t position, std::string_view text)
{
    checkPosition(position);
    std::string& line = m_lines[position];
    line.resize(idOfLine(line).size());
    line.append(1, '=').append(text);
}

void EntryList::deleteAt(std::size_t position)
{
    checkPosition(position);
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(position));
}

std::string EntryList::takeLineAt(std::size_t position)
{
    checkPosition(position);
    return std::move(m_lines[position]);
}

void EntryList::sortByLines(const TextComparison& comparison, Feedback* feedback)
{
    if (m_lines.size() < 2) {
        return;
    }
    const std::vector<std::string_view> lines(m_lines.begin(), m_lines.end());
    std::vector<std::string> sorted;
    sorted.reserve(m_lines.size());
    for (const std::uint32_t position : comparison.sortedOrder(lines, feedback)) {
        sorted.push_back(std::move(m_lines[position]));
    }
    m_lines.swap(sorted);
}

void EntryList::sortWith(const std::function<bool(const std::string&, const std::string&)>& less)
{
    std::sort(m_lines.begin(), m_lines.end(), less);
}

void EntryList::retainIf(const std::function<bool(std::size_t position)>& keep)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (keep(i)) {
            if (kept != i) {
                m_lines[kept] = std::move(m_lines[i]);
            }
            ++kept;
        }
    }
    m_lines.resize(kept);
}

}  // namespace quillane
