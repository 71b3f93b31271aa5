// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/drop_format.h"

#include <string_view>

#include "files/str_file.h"
#include "platform/file_access.h"

namespace quillane {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

bool startsXml(std::string_view text)
{
    text = trimBlanks(text);
    return text.starts_with("<?xml") || text.starts_with("<xliff");
}

bool startsPoEntry(std::string_view line)
{
    return line.starts_with("msgctxt \"") || line.starts_with("msgid \"");
}

// The characters of a UTF-16 text up to the first that is not ASCII: enough to see how the
// text starts.
std::string asciiStartOfUtf16(std::string_view bytes, bool bigEndian)
{
    std::string ascii;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char high = bigEndian ? bytes[i] : bytes[i + 1];
        const char low = bigEndian ? bytes[i + 1] : bytes[i];
        if (high != '\0' || static_cast<unsigned char>(low) >= 0x80) {
            break;
        }
        ascii += low;
    }
    return ascii;
}

}  // namespace

DropFormat dropFormatOf(const std::string& path)
{
    if (!isRegularFileOrPipe(path)) {
        return DropFormat::Delimited;  // whose reader's failure names the path
    }
    LineReader reader(path);
    std::string_view line;
    bool commented = false;  // a comment line can only begin a PO file
    for (bool first = true; reader.next(line); first = false) {
        if (first && line.starts_with(kUtf8Mark)) {
            line.remove_prefix(kUtf8Mark.size());
        } else if (first && (line.starts_with(kUtf16LittleMark) || line.starts_with(kUtf16BigMark))) {
            // A file in UTF-16 is XML or nothing read here; its line ends are two bytes.
            const bool bigEndian = line.starts_with(kUtf16BigMark);
            return startsXml(asciiStartOfUtf16(line.substr(2), bigEndian)) ? DropFormat::Xliff
                                                                           : DropFormat::Delimited;
        }
        if (trimBlanks(line).empty()) {
            continue;
        }
        if (line.starts_with('#')) {
            commented = true;
            continue;
        }
        if (!commented && startsXml(line)) {
            return DropFormat::Xliff;
        }
        return startsPoEntry(line) ? DropFormat::Po : DropFormat::Delimited;
    }
    return DropFormat::Delimited;
}

}  // namespace quillane
