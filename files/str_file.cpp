// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/str_file.h"

#include "files/entry_list.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "platform/file_access.h"
#include "platform/file_writer.h"

namespace quillane {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kChunkSize = 1 << 20;

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// The value of a text after its keyword (not empty, no blank at either end), dequoted:
// "..." with "" for each inner quote; unbalanced or oddly closed quotes leave it as it is.
void appendDequoted(std::string_view value, std::string& out, const CodePage& codePage)
{
    if (value.empty() || value.front() != '"') {
        out.append(value);
        return;
    }
    const std::size_t start = out.size();
    std::size_t i = 1;
    for (;;) {
        const std::size_t quote = codePage.find(value, '"', i);
        if (quote == std::string_view::npos) {  // no closing quote
            out.resize(start);
            out.append(value);
            return;
        }
        out.append(value.substr(i, quote - i));
        if (quote + 1 < value.size() && value[quote + 1] == '"') {
            out += '"';
            i = quote + 2;
            continue;
        }
        i = quote;  // the closing quote
        break;
    }
    if (out.size() == start && i + 1 != value.size()) {
        out.append(value);  // "" followed by more: taken as it stands
    }
}

void appendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (std::size_t from = 0;;) {
        const std::size_t quote = text.find('"', from);
        if (quote == std::string_view::npos) {
            out.append(text.substr(from));
            break;
        }
        out.append(text.substr(from, quote + 1 - from)).append(1, '"');
        from = quote + 1;
    }
    out += '"';
}

void appendIdLine(std::string& out, std::string_view id)
{
    out.append("\tID     ");
    appendQuoted(out, id);
}

void appendValueLine(std::string& out, std::string_view text)
{
    out.append("\tValue  ");
    appendQuoted(out, text);
}

// A block gives the entry line ID "=" text, which splits at its first "=": an "=" inside the
// block's ID ends the entry's ID there, and the rest of the block's ID joins the text.
void splitAtFirstEquals(std::string& id, std::string& text)
{
    const std::size_t idLength = idOfLine(id).size();
    if (idLength == id.size()) {
        return;
    }
    text.insert(0, 1, '=');
    text.insert(0, id, idLength + 1);
    id.resize(idLength);
}

}  // namespace

// The line passes through UTF-16 as a whole first, so that cutting and dequoting work on
// characters of valid text.
void appendQuotedValue(std::string_view line, std::string& out, const CodePage& codePage)
{
    std::string converted;
    if (!codePage.survivesRoundTrip(line)) {
        converted = codePage.roundTrip(line);
        line = converted;
    }
    line = trimBlanks(line);
    const std::size_t space = codePage.find(line, ' ');
    if (space == std::string_view::npos) {
        return;
    }
    appendDequoted(trimBlanks(line.substr(space + 1)), out, codePage);
}

std::string_view trimBlanks(std::string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first])) {
        ++first;
    }
    while (last > first && isBlank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

std::string quoted(std::string_view text)
{
    std::string out;
    appendQuoted(out, text);
    return out;
}

std::string strCountLine(std::size_t count)
{
    return "NumStrings " + std::to_string(count);
}

std::string strIdLine(std::string_view id)
{
    std::string line;
    appendIdLine(line, id);
    return line;
}

std::string strValueLine(std::string_view text)
{
    std::string line;
    appendValueLine(line, text);
    return line;
}

void readStrFile(const std::string& path, const CodePage& codePage, const StrEntrySink& sink,
                 std::size_t blockSize)
{
    if (!isRegularFileOrPipe(path)) {
        return;
    }
    LineReader reader(path, blockSize);
    std::string_view line;
    std::string id;
    std::string text;
    // Each keyword test looks at one line; a line that fails it is not looked at again.
    while (reader.next(line)) {
        if (trimBlanks(line) != "StringInfo") {
            continue;
        }
        if (!reader.next(line) || trimBlanks(line).substr(0, 3) != "ID ") {
            continue;
        }
        id.clear();
        appendQuotedValue(line, id, codePage);
        if (!reader.next(line) || trimBlanks(line).substr(0, 6) != "Value ") {
            continue;
        }
        text.clear();
        appendQuotedValue(line, text, codePage);
        splitAtFirstEquals(id, text);
        sink(id, text);
    }
}

void formatStrFile(std::size_t count, const StrEntryAt& entryAt, const StrTextSink& write)
{
    std::string chunk = "TXT\r\n" + strCountLine(count) + "\r\n";
    chunk.reserve(kChunkSize + 4096);
    // The texts of a sorted or merged table lie all over memory: each one is asked for a few
    // entries before it is written.
    constexpr std::size_t kPrefetchDistance = 8;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kPrefetchDistance < count) {
            const auto [idAhead, textAhead] = entryAt(i + kPrefetchDistance);
            __builtin_prefetch(idAhead.data());
            __builtin_prefetch(textAhead.data());
        }
        const auto [id, text] = entryAt(i);
        chunk.append("StringInfo").append(kLineEnd);
        appendIdLine(chunk, id);
        chunk.append(kLineEnd);
        appendValueLine(chunk, text);
        chunk.append(kLineEnd);
        if (chunk.size() >= kChunkSize) {
            write(chunk);
            chunk.clear();
        }
    }
    write(chunk);
}

void writeStrFile(const std::string& path, std::size_t count, const StrEntryAt& entryAt, Feedback& feedback)
{
    feedback.yield();
    AtomicFileWriter writer(path);
    formatStrFile(count, entryAt, [&writer](std::string_view bytes) { writer.write(bytes); });
    writer.commit();
}

}  // namespace quillane
