// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/code_page.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/byte_run.h"
#include "platform/failure.h"
#include "platform/icu_memory.h"
#include "platform/text_length.h"

namespace quillane {

namespace {

// Where the run of ASCII bytes from `from` on ends.
std::size_t endOfAscii(std::string_view bytes, std::size_t from)
{
    return endOfByteRun(bytes, from, 0x00, 0x7F);
}

// Bytes that do not decode become "?", like characters that do not encode; the flag that
// `context` points to tells that it happened.
void substituteQuestionMark(const void* context, UConverterToUnicodeArgs* args, const char*, int32_t,
                            UConverterCallbackReason reason, UErrorCode* error)
{
    if (reason > UCNV_IRREGULAR) {
        return;
    }
    *static_cast<bool*>(const_cast<void*>(context)) = true;
    *error = U_ZERO_ERROR;
    const UChar questionMark = u'?';
    ucnv_cbToUWriteUChars(args, &questionMark, 1, 0, error);
}

UConverter* openConverter(int number)
{
    const std::string names[] = {number == 932 ? "windows-31j" : "windows-" + std::to_string(number),
                                 "cp" + std::to_string(number), "ibm-" + std::to_string(number)};
    for (const std::string& name : names) {
        UErrorCode error = U_ZERO_ERROR;
        UConverter* converter = ucnv_open(name.c_str(), &error);
        if (U_SUCCESS(error) && error != U_AMBIGUOUS_ALIAS_WARNING) {
            return converter;
        }
        ucnv_close(converter);
        throwIfOutOfMemory(error);
    }
    throwIfIcuDataRanOutOfMemory();
    return nullptr;
}

// What the converters give back when they could not convert: with every byte and character
// substituted, only a fault of their own. Never an empty or shortened text instead.
void throwOnConversionError(UErrorCode error)
{
    throwIfOutOfMemory(error);
    if (U_FAILURE(error)) {
        throw Failure(std::string("文字コードを変換できません (") + u_errorName(error) + ")");
    }
}

constexpr std::size_t kPieceUnits = 2048;
constexpr std::size_t kPieceBytes = 4096;

}  // namespace

CodePage::CodePage(int number) : m_number(number), m_converter(openConverter(number))
{
    UErrorCode error = U_ZERO_ERROR;
    m_utf8 = ucnv_open("UTF-8", &error);
    if (m_converter != nullptr) {
        ucnv_setToUCallBack(m_converter, substituteQuestionMark, &m_substituted, nullptr, nullptr, &error);
        ucnv_setSubstChars(m_converter, "?", 1, &error);
    }
    if (m_converter == nullptr || U_FAILURE(error)) {
        ucnv_close(m_converter);
        ucnv_close(m_utf8);
        throw Failure("コードページ " + std::to_string(number) + " は使えません");
    }

    const UConverterType type = ucnv_getType(m_converter);
    m_decodesByTable = (type == UCNV_SBCS || type == UCNV_DBCS || type == UCNV_MBCS) &&
                       ucnv_getMaxCharSize(m_converter) <= 2;

    // A byte is a lead byte when the converter, given it alone, waits for more.
    for (int byte = 0; byte < 256; ++byte) {
        ucnv_resetToUnicode(m_converter);
        const char input = static_cast<char>(byte);
        const char* source = &input;
        UChar output[4];
        UChar* target = output;
        error = U_ZERO_ERROR;
        ucnv_toUnicode(m_converter, &target, output + 4, &source, &input + 1, nullptr, false, &error);
        m_leadBytes[byte] = U_SUCCESS(error) && target == output;
        m_byteKind[static_cast<std::size_t>(byte)] =
            m_leadBytes[byte] ? ByteKind::Lead : ByteKind::UnstableSingle;
    }
    ucnv_resetToUnicode(m_converter);

    for (char16_t unit = 0; unit < 128; ++unit) {
        m_fromConverter[unit] = unit;
        m_toConverter[unit] = unit;
    }
    for (int byte = 0; byte < 128; ++byte) {
        const std::string single(1, static_cast<char>(byte));
        const std::u16string decoded = decode(single);
        if (decoded.size() == 1 && decoded[0] < 128 && decoded[0] != byte) {
            m_fromConverter[decoded[0]] = static_cast<char16_t>(byte);
            m_toConverter[static_cast<std::size_t>(byte)] = decoded[0];
            m_permutesAscii = true;
        }
    }

    // Which characters come back unchanged from a round trip is a property of the converter:
    // compute it once, so that converting text made only of them can be skipped.
    m_asciiCompatible = true;
    for (int byte = 0; byte < 256; ++byte) {
        if (m_leadBytes[byte]) {
            continue;
        }
        const std::string single(1, static_cast<char>(byte));
        const std::u16string decoded = decode(single);
        m_byteKind[static_cast<std::size_t>(byte)] =
            encode(decoded) == single ? ByteKind::StableSingle : ByteKind::UnstableSingle;
        if (byte < 0x80 && decoded != std::u16string(1, static_cast<char16_t>(byte))) {
            m_asciiCompatible = false;
        }
        if (decoded.size() == 1) {
            m_singleUtf8[static_cast<std::size_t>(byte)] = utf8Of(decoded[0]);
        }
    }
    m_asciiStable = std::all_of(m_byteKind.begin(), m_byteKind.begin() + 0x80,
                                [](ByteKind kind) { return kind == ByteKind::StableSingle; });
    // Thousands of pairs, each converted in buffers on the stack rather than through decode
    // and encode, which would allocate two strings for each: a quarter of the time it takes
    // to make code page 932, which every run of the command line does.
    m_stablePair.assign(65536, 0);
    if (m_decodesByTable && m_leadBytes.any()) {
        m_pairUtf8.assign(65536, Utf8Character{});
    }
    for (int lead = 0; lead < 256; ++lead) {
        if (!m_leadBytes[lead]) {
            continue;
        }
        for (int trail = 0; trail < 256; ++trail) {
            const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
            UChar unit[4];
            error = U_ZERO_ERROR;
            if (ucnv_toUChars(m_converter, unit, 4, pair, 2, &error) != 1 || U_FAILURE(error)) {
                continue;
            }
            char encoded[8];
            error = U_ZERO_ERROR;
            const int32_t length = ucnv_fromUChars(m_converter, encoded, sizeof encoded, unit, 1, &error);
            m_stablePair[static_cast<std::size_t>(lead * 256 + trail)] =
                U_SUCCESS(error) && length == 2 && encoded[0] == pair[0] && encoded[1] == pair[1];
            const char16_t character = m_permutesAscii && unit[0] < 128 ? m_fromConverter[unit[0]] : unit[0];
            if (character != u'?' && static_cast<unsigned>(trail) < m_lowestTrailByte) {
                m_lowestTrailByte = static_cast<unsigned>(trail);
            }
            if (!m_pairUtf8.empty()) {
                m_pairUtf8[static_cast<std::size_t>(lead * 256 + trail)] = utf8Of(character);
            }
        }
    }
}

// The UTF-8 of one UTF-16 unit that is a character of its own; none for a surrogate.
CodePage::Utf8Character CodePage::utf8Of(char16_t unit)
{
    Utf8Character character;
    if (U16_IS_SURROGATE(unit)) {
        return character;
    }
    const auto byte = [](unsigned value) { return static_cast<char>(value); };
    if (unit < 0x80) {
        character.length = 1;
        character.bytes = {byte(unit), 0, 0};
    } else if (unit < 0x800) {
        character.length = 2;
        character.bytes = {byte(0xC0 | (unit >> 6)), byte(0x80 | (unit & 0x3F)), 0};
    } else {
        character.length = 3;
        character.bytes = {byte(0xE0 | (unit >> 12)), byte(0x80 | ((unit >> 6) & 0x3F)),
                           byte(0x80 | (unit & 0x3F))};
    }
    return character;
}

CodePage::~CodePage()
{
    ucnv_close(m_converter);
    ucnv_close(m_utf8);
}

// Texts are converted a piece at a time through buffers on the stack, so that converting
// a long text takes its result and nothing more: no room for the most a character could
// need, zeroed first, for every character.
std::u16string CodePage::decode(std::string_view bytes) const
{
    ensureTextLength(bytes.size());
    std::u16string result;
    result.reserve(bytes.size());  // a character takes at least as many bytes as units
    ucnv_resetToUnicode(m_converter);
    const char* source = bytes.data();
    const char* const sourceEnd = source + bytes.size();
    UChar piece[kPieceUnits];
    UErrorCode error = U_ZERO_ERROR;
    do {
        error = U_ZERO_ERROR;
        UChar* target = piece;
        ucnv_toUnicode(m_converter, &target, piece + kPieceUnits, &source, sourceEnd, nullptr, true, &error);
        if (m_permutesAscii) {
            for (UChar* unit = piece; unit != target; ++unit) {
                *unit = *unit < 128 ? m_fromConverter[*unit] : *unit;
            }
        }
        result.append(piece, target);
    } while (error == U_BUFFER_OVERFLOW_ERROR);
    throwOnConversionError(error);
    ensureTextLength(result.size());
    return result;
}

std::string CodePage::encode(std::u16string_view text) const
{
    ensureTextLength(text.size());
    std::string result;
    result.reserve(text.size());
    ucnv_resetFromUnicode(m_converter);
    UChar permuted[kPieceUnits];
    char piece[kPieceBytes];
    for (std::size_t from = 0;;) {
        const std::size_t count = std::min(kPieceUnits, text.size() - from);
        const UChar* source = text.data() + from;
        if (m_permutesAscii) {
            for (std::size_t i = 0; i < count; ++i) {
                permuted[i] = source[i] < 128 ? m_toConverter[source[i]] : source[i];
            }
            source = permuted;
        }
        const UChar* const sourceEnd = source + count;
        from += count;
        const bool last = from == text.size();
        UErrorCode error = U_ZERO_ERROR;
        do {
            error = U_ZERO_ERROR;
            char* target = piece;
            ucnv_fromUnicode(m_converter, &target, piece + kPieceBytes, &source, sourceEnd, nullptr, last,
                             &error);
            result.append(piece, target);
        } while (error == U_BUFFER_OVERFLOW_ERROR);
        throwOnConversionError(error);
        if (last) {
            return result;
        }
    }
}

std::string CodePage::toUtf8(std::string_view bytes) const
{
    std::string result;
    appendUtf8(bytes, result);
    return result;
}

void CodePage::appendUtf8(std::string_view bytes, std::string& out) const
{
    const bool ascii = m_asciiCompatible && endOfAscii(bytes, 0) == bytes.size();
    if (ascii) {
        out += bytes;
        return;
    }
    const std::size_t start = out.size();
    if (m_decodesByTable && appendUtf8ByTable(bytes, out)) {
        return;
    }
    out.resize(start);
    out += utf16ToUtf8(decode(bytes));
}

bool CodePage::appendUtf8ByTable(std::string_view bytes, std::string& out) const
{
    ensureTextLength(bytes.size());
    out.reserve(out.size() + bytes.size() + bytes.size() / 2);  // what a text of pairs takes
    // Each character's three bytes are copied whole into a piece on the stack, and the piece
    // moves on by its length: no append for each character.
    char piece[kPieceBytes + 3];
    std::size_t filled = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char byte = data[i];
        const Utf8Character* character = &m_singleUtf8[byte];
        if (m_leadBytes[byte]) {
            if (i + 1 == size) {
                return false;
            }
            character = &m_pairUtf8[byte * 256u + data[i + 1]];
            ++i;
        }
        if (character->length == 0) {
            return false;
        }
        std::memcpy(piece + filled, character->bytes.data(), character->bytes.size());
        filled += character->length;
        ++i;
        if (filled >= kPieceBytes) {
            out.append(piece, filled);
            filled = 0;
        }
    }
    out.append(piece, filled);
    return true;
}

bool CodePage::appendUtf8IfDecodable(std::string_view bytes, std::string& out) const
{
    // A text of characters that survive a round trip, the usual text, is converted by the
    // tables made with the code page; a text with any other character goes through ICU whole.
    const std::size_t start = out.size();
    if (m_decodesByTable && survivesRoundTrip(bytes) && appendUtf8ByTable(bytes, out)) {
        return true;
    }
    out.resize(start);
    return appendUtf8ThroughConverter(bytes, out);
}

bool CodePage::appendUtf8ThroughConverter(std::string_view bytes, std::string& out) const
{
    ensureTextLength(bytes.size());
    m_substituted = false;
    const char* source = bytes.data();
    UChar pivot[kPieceUnits];
    UChar* pivotSource = pivot;
    UChar* pivotTarget = pivot;
    char piece[kPieceBytes];
    UErrorCode error = U_ZERO_ERROR;
    bool first = true;
    do {
        error = U_ZERO_ERROR;
        char* target = piece;
        ucnv_convertEx(m_utf8, m_converter, &target, piece + kPieceBytes, &source,
                       bytes.data() + bytes.size(), pivot, &pivotSource, &pivotTarget, pivot + kPieceUnits,
                       first, true, &error);
        first = false;
        if (m_permutesAscii) {
            // A code point below 0x80 is one byte of UTF-8.
            for (char* byte = piece; byte != target; ++byte) {
                if (static_cast<unsigned char>(*byte) < 0x80) {
                    *byte = static_cast<char>(m_fromConverter[static_cast<unsigned char>(*byte)]);
                }
            }
        }
        out.append(piece, target);
    } while (error == U_BUFFER_OVERFLOW_ERROR);
    throwOnConversionError(error);
    return !m_substituted;
}

std::string utf16ToUtf8(std::u16string_view text)
{
    ensureTextLength(text.size());
    std::string result;
    result.reserve(text.size());
    char piece[3 * kPieceUnits];  // a unit gives at most three bytes
    for (std::size_t from = 0; from < text.size();) {
        std::size_t count = std::min(kPieceUnits, text.size() - from);
        if (from + count < text.size() && U16_IS_LEAD(text[from + count - 1])) {
            --count;  // a surrogate pair is converted whole
        }
        int32_t length = 0;
        UErrorCode error = U_ZERO_ERROR;
        u_strToUTF8WithSub(piece, static_cast<int32_t>(sizeof piece), &length, text.data() + from,
                           static_cast<int32_t>(count), 0xFFFD, nullptr, &error);
        throwOnConversionError(error);
        result.append(piece, static_cast<std::size_t>(length));
        from += count;
    }
    return result;
}

std::string CodePage::fromUtf8(std::string_view utf8) const
{
    ensureTextLength(utf8.size());
    std::u16string text(utf8.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8WithSub(text.data(), static_cast<int32_t>(text.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &error);
    throwOnConversionError(error);
    text.resize(static_cast<std::size_t>(length));
    return encode(text);
}

bool CodePage::survivesRoundTrip(std::string_view bytes) const
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    const std::uint8_t* stablePair = m_stablePair.data();
    for (std::size_t i = 0; i < size;) {
        const unsigned char byte = data[i];
        switch (m_byteKind[byte]) {
            case ByteKind::StableSingle:
                ++i;
                if (byte < 0x80 && m_asciiStable) {
                    i = endOfAscii(bytes, i);  // the keywords, blanks and quotes of a line
                }
                break;
            case ByteKind::UnstableSingle:
                return false;
            case ByteKind::Lead:
                if (i + 1 == size || stablePair[byte * 256u + data[i + 1]] == 0) {
                    return false;
                }
                i += 2;
                break;
        }
    }
    return true;
}

std::string CodePage::roundTrip(std::string_view bytes) const
{
    if (survivesRoundTrip(bytes)) {
        return std::string(bytes);
    }
    return encode(decode(bytes));
}

std::size_t CodePage::find(std::string_view text, std::string_view what, std::size_t from) const
{
    std::size_t walk = from;
    for (std::size_t candidate = text.find(what, from); candidate != std::string_view::npos;
         candidate = text.find(what, walk)) {
        while (walk < candidate) {
            walk += charLength(text, walk);
        }
        if (walk == candidate) {
            return candidate;
        }
        // The candidate began on the second byte of a character; walk is now behind it.
    }
    return std::string_view::npos;
}

void CodePage::upperCase(std::string& text) const
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (m_leadBytes[byte]) {
            ++i;  // the trail byte of a double-byte character is never a letter
        } else if (byte >= 'a' && byte <= 'z') {
            text[i] = static_cast<char>(byte - ('a' - 'A'));
        }
    }
}

}  // namespace quillane
