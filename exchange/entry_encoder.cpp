// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/entry_encoder.h"

#include <unicode/utf8.h>

#include <algorithm>

#include "files/entry_list.h"
#include "platform/code_page.h"
#include "platform/failure.h"

namespace quillane {

namespace {

// How many "?" characters a text of the code page holds (never a trail byte taken for one).
std::size_t questionMarks(std::string_view text, const CodePage& codePage)
{
    std::size_t count = 0;
    for (std::size_t at = codePage.find(text, '?'); at != std::string_view::npos;
         at = codePage.find(text, '?', at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

void EntryEncoder::append(std::string_view id, std::string_view text)
{
    m_list.append(encode(id, id), encode(id, text));
}

// The converter writes "?" for what it cannot convert (bytes that are no UTF-8 included): a
// text with more of them than it came with lost a character, which is then looked for one
// character at a time.
std::string EntryEncoder::encode(std::string_view id, std::string_view utf8) const
{
    std::string encoded = m_codePage.fromUtf8(utf8);
    if (questionMarks(encoded, m_codePage) ==
        static_cast<std::size_t>(std::count(utf8.begin(), utf8.end(), '?'))) {
        return encoded;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    for (std::int32_t at = 0; at < length;) {
        const std::int32_t start = at;
        UChar32 character = 0;
        U8_NEXT(bytes, at, length, character);
        const std::string_view one =
            utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start));
        if (character < 0) {
            throw undecodableTextFailure(id, "UTF-8");
        }
        if (character != u'?' && questionMarks(m_codePage.fromUtf8(one), m_codePage) != 0) {
            throw unencodableCharacterFailure(id, static_cast<char32_t>(character), m_codePage.number());
        }
    }
    return encoded;  // each character converts on its own
}

}  // namespace quillane
