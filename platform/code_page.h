#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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

    std::u16string decode(std::string_view bytes) const;
    std::string encode(std::u16string_view text) const;
    std::string toUtf8(std::string_view bytes) const;
    std::string fromUtf8(std::string_view utf8) const;

    // Decodes and encodes again, as text does that passes through UTF-16. Text whose every
    // character comes back unchanged (the usual case) is returned as it is without conversion.
    std::string roundTrip(std::string_view bytes) const;
    bool survivesRoundTrip(std::string_view bytes) const;

    // Upper-cases single-byte "a" to "z" in place; double-byte characters stay as they are.
    void upperCase(std::string& text) const;

    // True when bytes 0x00-0x7F decode to the same code points (ASCII fast paths are valid).
    bool isAsciiCompatible() const { return m_asciiCompatible; }

private:
    int m_number;
    UConverter* m_converter = nullptr;
    std::bitset<256> m_leadBytes;
    std::bitset<256> m_stableSingle;              // single bytes that survive a round trip
    std::unique_ptr<std::bitset<65536>> m_stableDouble;  // lead*256+trail pairs that survive
    bool m_asciiCompatible = false;
    // Some converter tables permute control characters (0x1A, 0x1C, 0x7F); these map the
    // converter's code points below 0x80 back to the bytes' own and the other way round.
    std::array<char16_t, 128> m_fromConverter{};
    std::array<char16_t, 128> m_toConverter{};
    bool m_permutesAscii = false;
};

}  // namespace quillane
