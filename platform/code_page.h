// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct UConverter;

namespace quillane {

// The table code page: every text the core holds is bytes in it. Converts to and from
// UTF-16 and UTF-8 (undecodable bytes and unencodable characters come out as "?"), knows the
// lead bytes of double-byte characters and upper-cases the way the matching of pairs needs.
// Not thread-safe: one object per thread.
class CodePage {
public:
    static constexpr int kDefault = 932;

    // Throws Failure when the number names no code page that the converters know.
    explicit CodePage(int number = kDefault);
    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    int number() const { return m_number; }

    bool isLeadByte(unsigned char byte) const { return m_leadBytes[byte]; }
    // Length in bytes of the character that starts at `pos` (1 or 2; 1 for a lead byte at the end).
    std::size_t charLength(std::string_view text, std::size_t pos) const
    {
        return isLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
    }

    // The position of the first character `c` at or after `from`, never a trail byte; npos if none.
    std::size_t find(std::string_view text, char c, std::size_t from = 0) const
    {
        if (static_cast<unsigned char>(c) < m_lowestTrailByte) {
            return text.find(c, from);  // no trail byte can be mistaken for it
        }
        for (std::size_t i = from; i < text.size(); i += charLength(text, i)) {
            if (text[i] == c) {
                return i;
            }
        }
        return std::string_view::npos;
    }

    // The position of the first occurrence of `what` at or after `from` that starts on a
    // character boundary, counting characters from `from` (itself a boundary); npos if none. An
    // occurrence that starts on the trail byte of a character is none.
    std::size_t find(std::string_view text, std::string_view what, std::size_t from = 0) const;

    std::u16string decode(std::string_view bytes) const;
    std::string encode(std::u16string_view text) const;
    std::string toUtf8(std::string_view bytes) const;
    // Appends what toUtf8 gives to `out`: a caller that decodes many texts keeps one buffer.
    void appendUtf8(std::string_view bytes, std::string& out) const;
    std::string fromUtf8(std::string_view utf8) const;
    // Appends the text in UTF-8, as toUtf8 gives it, to `out`; false when a byte does not
    // decode (where toUtf8 writes "?"), for a writer that must not change a text unseen. It
    // converts straight to UTF-8 into `out`'s own room: an export converts every text of a table.
    bool appendUtf8IfDecodable(std::string_view bytes, std::string& out) const;

    // Decodes and encodes again, as text does that passes through UTF-16. Text whose every
    // character comes back unchanged (the usual case) is returned as it is without conversion.
    std::string roundTrip(std::string_view bytes) const;
    bool survivesRoundTrip(std::string_view bytes) const;

    // Upper-cases single-byte "a" to "z" in place; double-byte characters stay as they are.
    void upperCase(std::string& text) const;

    // True when bytes 0x00-0x7F decode to the same code points (ASCII fast paths are valid).
    bool isAsciiCompatible() const { return m_asciiCompatible; }

private:
    // A character's UTF-8 as the converter decodes it; length 0 where only the converter can
    // tell (a byte or pair that gives more or less than one character of the BMP).
    struct Utf8Character {
        std::uint8_t length = 0;
        std::array<char, 3> bytes{};
    };
    static Utf8Character utf8Of(char16_t unit);
    // Appends the UTF-8 of `bytes` from the tables; false, with `out` unfinished, at a
    // character that only the converter can decode.
    bool appendUtf8ByTable(std::string_view bytes, std::string& out) const;
    // appendUtf8IfDecodable for any text, through the converters.
    bool appendUtf8ThroughConverter(std::string_view bytes, std::string& out) const;

    int m_number;
    UConverter* m_converter = nullptr;
    UConverter* m_utf8 = nullptr;  // the other end of appendUtf8IfDecodable
    std::bitset<256> m_leadBytes;
    enum class ByteKind : std::uint8_t { StableSingle, UnstableSingle, Lead };
    std::array<ByteKind, 256> m_byteKind{};  // whether a single byte survives a round trip
    std::vector<std::uint8_t> m_stablePair;  // lead*256+trail: 1 when the pair survives
    // In a code page of one- and two-byte characters that keeps no state, each character
    // decodes on its own: a text is decoded by looking its characters up, without the
    // converter's cost for each call.
    bool m_decodesByTable = false;
    std::array<Utf8Character, 256> m_singleUtf8{};
    // lead*256+trail. A pair that the converter turns into one character, or one "?", it takes
    // whole in any text; one that gives two ("?" and the second byte) is left to it.
    std::vector<Utf8Character> m_pairUtf8;
    bool m_asciiCompatible = false;
    bool m_asciiStable = false;        // every byte below 0x80 survives a round trip on its own
    unsigned m_lowestTrailByte = 256;  // of any double-byte character
    // Some converter tables permute control characters (0x1A, 0x1C, 0x7F); these map the
    // converter's code points below 0x80 back to the bytes' own and the other way round.
    std::array<char16_t, 128> m_fromConverter{};
    std::array<char16_t, 128> m_toConverter{};
    bool m_permutesAscii = false;
    mutable bool m_substituted = false;  // set when decoding substituted "?" for a byte
};

std::string utf16ToUtf8(std::u16string_view text);

}  // namespace quillane
