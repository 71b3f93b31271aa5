#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

class Feedback;
class TextComparison;

// An ordered list of lines "ID=text", split at the first "=" whenever a part is asked for.
// Not a map: it keeps every line it is given, duplicates included, in the order given.
class EntryList {
public:
    std::size_t count() const { return m_lines.size(); }
    bool empty() const { return m_lines.empty(); }
    void clear() { m_lines.clear(); }
    void reserve(std::size_t n) { m_lines.reserve(n); }

    void append(std::string line) { m_lines.push_back(std::move(line)); }
    void append(std::string_view id, std::string_view text);

    // Throws Failure("リストのインデックスが範囲を超えています (%d)") for a position outside.
    const std::string& lineAt(std::size_t position) const;
    std::string_view idAt(std::size_t position) const;
    std::string_view textAt(std::size_t position) const;
    void replaceTextAt(std::size_t position, std::string_view text);
    void deleteAt(std::size_t position);

    // Moves the line out (the list keeps an empty line there): lets a consumer free memory as it goes.
    std::string takeLineAt(std::size_t position);

    // Orders by whole lines with the locale's comparison ignoring case; ties in any order.
    void sortByLines(const TextComparison& comparison, Feedback* feedback = nullptr);
    // Orders by `less`, given two lines.
    void sortWith(const std::function<bool(const std::string&, const std::string&)>& less);

    // Keeps the lines whose position `keep` accepts, in their order.
    void retainIf(const std::function<bool(std::size_t position)>& keep);

private:
    void checkPosition(std::size_t position) const;

    std::vector<std::string> m_lines;
};

// The ID and the text of a line: before and after its first "=". A line without "=" has
// itself as ID and an empty text (no producer makes one).
std::string_view idOfLine(std::string_view line);
std::string_view textOfLine(std::string_view line);

}  // namespace quillane
