// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/byte_run.h"
#include "platform/code_page.h"
#include "support/expect_failure.h"

namespace quillane {
namespace {

// "表" is 0x95 0x5C: its trail byte is a backslash.
const std::string kHyou = "\x95\x5c";

TEST(CodePage, LeadBytesOfShiftJis)
{
    const CodePage cp;
    EXPECT_TRUE(cp.isLeadByte(0x81));
    EXPECT_TRUE(cp.isLeadByte(0x9F));
    EXPECT_TRUE(cp.isLeadByte(0xE0));
    EXPECT_TRUE(cp.isLeadByte(0xFC));
    EXPECT_FALSE(cp.isLeadByte(0x80));
    EXPECT_FALSE(cp.isLeadByte(0xA0));
    EXPECT_FALSE(cp.isLeadByte(0xB1));  // half-width katakana
    EXPECT_FALSE(cp.isLeadByte('A'));
    EXPECT_TRUE(cp.isAsciiCompatible());
}

TEST(CodePage, ConvertsToAndFromUtf8)
{
    const CodePage cp;
    EXPECT_EQ(cp.toUtf8(kHyou + "\x8e\xa6"), "表示");
    EXPECT_EQ(cp.fromUtf8("表示"), kHyou + "\x8e\xa6");
    EXPECT_EQ(cp.fromUtf8("😀"), "?");   // not in the code page
    EXPECT_EQ(cp.toUtf8("\x81"), "?");  // a lead byte without its trail byte
    std::string appended = "x";
    cp.appendUtf8(kHyou + "\x81", appended);  // tables first, then the converter from the start
    EXPECT_EQ(appended, "x表?");
    EXPECT_EQ(cp.decode("\x1a\x1c\x7f"), u"\x1a\x1c\x7f");  // control characters are themselves
    EXPECT_EQ(cp.encode(u"\x1a\x1c\x7f"), "\x1a\x1c\x7f");
}

// Long texts are converted in pieces: whatever falls on the border between two pieces (a
// double-byte character, a surrogate pair, a permuted control character) comes out as it
// does in a short text on its own.
TEST(CodePage, LongTextsConvertAsTheirCharactersDo)
{
    const CodePage cp;
    const std::vector<std::string> characters = {"a",    "\x1a", "\x7f", kHyou, "\x82\xa0",
                                                 "\xb1", "\x80", "\"",   " "};
    std::mt19937 random(3);
    std::uniform_int_distribution<std::size_t> pick(0, characters.size() - 1);
    std::string text;
    std::u16string decoded;
    std::string utf8;
    while (text.size() < 20'000) {
        const std::string& character = characters[pick(random)];
        text += character;
        decoded += cp.decode(character);
        utf8 += cp.toUtf8(character);
    }
    EXPECT_EQ(cp.decode(text), decoded);
    EXPECT_EQ(cp.toUtf8(text), utf8);
    EXPECT_EQ(cp.fromUtf8(utf8), cp.roundTrip(text));
    EXPECT_EQ(cp.decode(cp.encode(decoded)), decoded);

    // A surrogate pair at every position across the border of two pieces.
    for (std::size_t before = 2040; before < 2056; ++before) {
        const std::u16string pairs = std::u16string(before, u'x') + u"😀😀";
        EXPECT_EQ(utf16ToUtf8(pairs), std::string(before, 'x') + "😀😀");
        EXPECT_EQ(cp.encode(pairs), std::string(before, 'x') + "??");
    }
}

// A text longer than the converters can count is refused, never returned empty. The bytes are
// address space that is never touched.
TEST(CodePage, TextTooLongForThirtyTwoBitLengthsFails)
{
    const std::size_t size = std::size_t{1} << 31;
    void* const bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (bytes == MAP_FAILED) {
        GTEST_SKIP() << "no 2 GiB of address space";
    }
    const CodePage cp;
    const std::string_view text(static_cast<const char*>(bytes), size);
    EXPECT_FAILURE(cp.decode(text), "2 GiB を超えるテキストは扱えません");
    EXPECT_FAILURE(cp.fromUtf8(text), "2 GiB を超えるテキストは扱えません");
    EXPECT_EQ(cp.decode(text.substr(0, 3)), std::u16string(3, u'\0'));
    ::munmap(bytes, size);
}

TEST(CodePage, RoundTripKeepsValidTextAndNormalisesTheRest)
{
    const CodePage cp;
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"plain ASCII", "plain ASCII"},
        {kHyou + "\x8e\xa6", kHyou + "\x8e\xa6"},
        {"\xb1\xb2", "\xb1\xb2"},  // half-width katakana
        {"\xed\x40", "\xfa\x5c"},  // an NEC-selected IBM character comes back in the encoder's form
        {"a\x81", "a?"},           // a lead byte at the end does not decode
        // after runs of ASCII longer than eight bytes, at and off a multiple of eight
        {"\tValue  \"\xed\x40\"", "\tValue  \"\xfa\x5c\""},
        {"ID \"IDS_OK\"\x81", "ID \"IDS_OK\"?"},
        {"0123456789abcdef" + kHyou + "0123456789\x81", "0123456789abcdef" + kHyou + "0123456789?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp.roundTrip(c.input), c.expected);
        EXPECT_EQ(cp.survivesRoundTrip(c.input), c.input == c.expected);
    }
}

// The table of which texts come back unchanged agrees with decoding and encoding them, for
// every text of two bytes: one character of each kind, and every pair of single bytes.
TEST(CodePage, SurvivesRoundTripAgreesWithDecodingAndEncoding)
{
    for (const int number : {932, 1252}) {
        const CodePage cp(number);
        for (int first = 0; first < 256; ++first) {
            for (int second = 0; second < 256; ++second) {
                const std::string text{static_cast<char>(first), static_cast<char>(second)};
                ASSERT_EQ(cp.survivesRoundTrip(text), cp.encode(cp.decode(text)) == text)
                    << "code page " << number << ", bytes " << first << " " << second;
            }
        }
    }
}

// A text decodes to UTF-8 as the converter decodes it, for every text of one and two bytes and
// for random texts of lead bytes, trail bytes and ASCII, in code pages of single and double
// bytes: decoding looks characters up in tables where it can.
TEST(CodePage, ToUtf8AgreesWithTheConverter)
{
    for (const int number : {932, 936, 949, 950, 1252, 1251}) {
        const CodePage cp(number);
        const auto expectAgrees = [&cp, number](const std::string& text) {
            ASSERT_EQ(cp.toUtf8(text), utf16ToUtf8(cp.decode(text)))
                << "code page " << number << ", " << ::testing::PrintToString(text);
        };
        for (int first = 0; first < 256; ++first) {
            expectAgrees(std::string(1, static_cast<char>(first)));
            for (int second = 0; second < 256; ++second) {
                expectAgrees(std::string{static_cast<char>(first), static_cast<char>(second)});
            }
        }
        std::mt19937 random(static_cast<unsigned>(number));
        const std::string bytes = "\x81\x9f\xa1\xe0\xfc\xfe\xff\x80\xa0\x40\x5c\x7b\x7f %&{}\\aZ\t";
        for (int i = 0; i < 20'000; ++i) {
            std::string text;
            for (std::size_t n = random() % 12; n > 0; --n) {
                text += bytes[random() % bytes.size()];
            }
            expectAgrees(text);
        }
    }
}

// A text converts exactly when a converter that stops at the first byte it cannot decode
// converts it whole, for every text of two bytes; what it gives is then what toUtf8 gives.
TEST(CodePage, ConvertsExactlyTheTextsWhoseEveryByteDecodes)
{
    for (const auto& [number, name] : {std::pair{932, "windows-31j"}, std::pair{1252, "windows-1252"}}) {
        const CodePage cp(number);
        UErrorCode error = U_ZERO_ERROR;
        UConverter* strict = ucnv_open(name, &error);
        ucnv_setToUCallBack(strict, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
        ASSERT_TRUE(U_SUCCESS(error)) << name;
        for (int first = 0; first < 256; ++first) {
            for (int second = 0; second < 256; ++second) {
                const std::string text{static_cast<char>(first), static_cast<char>(second)};
                UChar units[4];
                error = U_ZERO_ERROR;
                ucnv_toUChars(strict, units, 4, text.data(), 2, &error);
                std::string utf8 = "before ";
                ASSERT_EQ(cp.appendUtf8IfDecodable(text, utf8), U_SUCCESS(error))
                    << "code page " << number << ", bytes " << first << " " << second;
                if (U_SUCCESS(error)) {
                    ASSERT_EQ(utf8, "before " + cp.toUtf8(text));
                }
            }
        }
        ucnv_close(strict);
    }
    // Texts longer than the pieces a conversion goes through, with the control characters some
    // converter tables permute.
    const CodePage cp;
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        text += kHyou + "\x1a\x1c\x7f a";
    }
    // The last character leaves the tables of characters that survive a round trip to the
    // converters: an NEC-selected IBM character decodes, a lead byte at the end does not.
    for (const std::string& end : {std::string(), std::string("\xed\x40")}) {
        std::string utf8;
        EXPECT_TRUE(cp.appendUtf8IfDecodable(text + end, utf8));
        EXPECT_EQ(utf8, cp.toUtf8(text + end));
    }
    std::string utf8;
    EXPECT_FALSE(cp.appendUtf8IfDecodable(text + "\x81", utf8));
}

// The run read eight bytes at a time ends where a byte-by-byte loop ends: one byte outside
// the range at every place of texts longer than a word, from every start in the first word.
TEST(ByteRun, EndsWhereAByteLoopEnds)
{
    struct Range {
        unsigned char low, high;
        std::vector<unsigned char> outside;
    };
    const Range ranges[] = {{0x00, 0x7F, {0x80, 0x81, 0xA0, 0xFF}},
                            {0x20, 0x7E, {0x00, 0x1F, 0x7F, 0x80, 0xFF}}};
    for (const Range& range : ranges) {
        for (std::size_t length = 0; length <= 25; ++length) {
            for (std::size_t place = 0; place <= length; ++place) {
                for (const unsigned char byte : range.outside) {
                    // In-range bytes at the ends of the range, where a borrow or carry would show.
                    const char fill[] = {static_cast<char>(range.low), static_cast<char>(range.high), 'a'};
                    std::string text;
                    for (std::size_t i = 0; i < length; ++i) {
                        text += fill[i % 3];
                    }
                    if (place < length) {
                        text[place] = static_cast<char>(byte);
                    }
                    for (std::size_t from = 0; from <= std::min<std::size_t>(length, 8); ++from) {
                        std::size_t end = from;
                        while (end < text.size() && static_cast<unsigned char>(text[end]) >= range.low &&
                               static_cast<unsigned char>(text[end]) <= range.high) {
                            ++end;
                        }
                        ASSERT_EQ(endOfByteRun(text, from, range.low, range.high), end)
                            << "length " << length << ", byte " << int(byte) << " at " << place << ", from "
                            << from;
                    }
                }
            }
        }
    }
}

TEST(CodePage, UpperCasesSingleByteLettersOnly)
{
    const CodePage cp;
    // 0x83 0x76 is "プ": its trail byte is "v" and must stay as it is.
    std::string text = "abc\x83\x76xyz\x82\x81";  // 0x82 0x81 is full-width "ａ"
    cp.upperCase(text);
    EXPECT_EQ(text, "ABC\x83\x76XYZ\x82\x81");
}

TEST(CodePage, FindsTextOnlyWhereACharacterStarts)
{
    const CodePage cp;
    // "プ" is 0x83 0x76: "v" as its trail byte is no "v" of the text.
    const std::string pu = "\x83\x76";
    EXPECT_EQ(cp.find(pu + "v", "v"), 2u);
    EXPECT_EQ(cp.find(pu + pu, "v"), std::string::npos);
    EXPECT_EQ(cp.find(pu + pu, "\x76\x83"), std::string::npos);
    EXPECT_EQ(cp.find("a" + pu + "v", pu + "v"), 1u);
    // Characters are counted from `from`, which starts one.
    EXPECT_EQ(cp.find("\x83vv", "v"), 2u);
    EXPECT_EQ(cp.find("\x83vv", "v", 1), 1u);
    EXPECT_EQ(cp.find("abc", ""), 0u);
}

TEST(CodePage, UnknownCodePageFails)
{
    EXPECT_FAILURE(CodePage(12345), "コードページ 12345 は使えません");
}

}  // namespace
}  // namespace quillane
