// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/text_tokens.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace quillane {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The end of a run of digits from `at`.
std::size_t digitsEnd(std::string_view text, std::size_t at)
{
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return at;
}

// The length modifiers in the order they are tried: where one is the start of another, the
// longer goes first, and when what follows a modifier is no conversion, the next is tried.
constexpr std::array<std::string_view, 13> kLengthModifiers = {"hh", "h", "ll", "l",   "L",   "q", "j",
                                                               "z",  "Z", "t",  "I64", "I32", "I"};

constexpr std::string_view kConversions = "diouxXeEfFgGaAcCsSpn";

// Looked up, not searched: the scanner asks at every "%" and after every modifier.
constexpr std::array<bool, 256> kIsConversion = [] {
    std::array<bool, 256> table{};
    for (const char c : kConversions) {
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}();

bool isConversion(char c)
{
    return kIsConversion[static_cast<unsigned char>(c)];
}

bool isFlag(char c)
{
    return c == '-' || c == '+' || c == '#' || c == '0' || c == '\'';
}

// The end of a length modifier (none tried last) and conversion that start at `at`, or 0. No
// modifier starts with a conversion's letter.
std::size_t conversionEnd(std::string_view text, std::size_t at)
{
    if (at >= text.size()) {
        return 0;
    }
    if (isConversion(text[at])) {
        return at + 1;
    }
    for (const std::string_view modifier : kLengthModifiers) {
        const std::size_t end = at + modifier.size();
        if (text.substr(at, modifier.size()) == modifier && end < text.size() && isConversion(text[end])) {
            return end + 1;
        }
    }
    return 0;
}

// The end of a printf conversion whose "%" is at `at`, or 0. `positional` tells whether it
// names its argument ("%2$s").
std::size_t printfEnd(std::string_view text, std::size_t at, bool& positional)
{
    // With an argument number first, then, when that leads nowhere, without one.
    for (const bool withNumber : {true, false}) {
        std::size_t p = at + 1;
        if (withNumber) {
            if (p >= text.size() || text[p] < '1' || text[p] > '9') {
                continue;
            }
            p = digitsEnd(text, p);
            if (p >= text.size() || text[p] != '$') {
                continue;
            }
            ++p;
        }
        while (p < text.size() && isFlag(text[p])) {
            ++p;
        }
        if (p < text.size() && text[p] == '*') {
            ++p;
        } else {
            p = digitsEnd(text, p);
        }
        if (p + 1 < text.size() && text[p] == '.' && (text[p + 1] == '*' || isDigit(text[p + 1]))) {
            p = text[p + 1] == '*' ? p + 2 : digitsEnd(text, p + 1);
        }
        if (const std::size_t end = conversionEnd(text, p)) {
            positional = withNumber;
            return end;
        }
    }
    return 0;
}

// The end of a brace placeholder whose "{" is at `at`, or 0.
std::size_t braceEnd(std::string_view text, std::size_t at)
{
    std::size_t p = at + 1;
    if (p < text.size() && isDigit(text[p])) {
        p = digitsEnd(text, p);
        if (p < text.size() && text[p] == ',') {
            std::size_t q = p + 1;
            if (q < text.size() && text[q] == '-') {
                ++q;
            }
            const std::size_t end = digitsEnd(text, q);
            if (end > q) {
                p = end;
            }
        }
        if (p < text.size() && text[p] == ':') {
            std::size_t q = p + 1;
            while (q < text.size() && text[q] != '{' && text[q] != '}') {
                ++q;
            }
            if (q < text.size() && text[q] == '}') {
                return q + 1;
            }
        }
        return p < text.size() && text[p] == '}' ? p + 1 : 0;
    }
    if (p < text.size() && isLetter(text[p])) {
        while (p < text.size() && (isLetter(text[p]) || isDigit(text[p]))) {
            ++p;
        }
        return p < text.size() && text[p] == '}' ? p + 1 : 0;
    }
    return 0;
}

// The length of the UTF-8 character at `at`.
std::size_t characterLength(std::string_view text, std::size_t at)
{
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        ++end;
    }
    return end - at;
}

// The first "%", "{" or "}" from `at` on, where a placeholder or a literal pair may start.
std::size_t nextPercentOrBrace(std::string_view text, std::size_t at)
{
    while (at < text.size() && text[at] != '%' && text[at] != '{' && text[at] != '}') {
        ++at;
    }
    return at;
}

}  // namespace

std::vector<TextToken> placeholdersOf(std::string_view text)
{
    std::vector<TextToken> tokens;
    for (std::size_t at = nextPercentOrBrace(text, 0); at < text.size(); at = nextPercentOrBrace(text, at)) {
        const char c = text[at];
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        if ((c == '%' && next == '%') || (c == '{' && next == '{') || (c == '}' && next == '}')) {
            at += 2;
            continue;
        }
        std::size_t end = 0;
        bool unnumbered = false;
        bool positional = false;
        if (c == '%') {
            end = printfEnd(text, at, positional);
            unnumbered = end != 0 && !positional;
            if (end == 0 && next >= '1' && next <= '9') {
                end = at + 2 < text.size() && isDigit(text[at + 2]) ? at + 3 : at + 2;
            }
        } else if (c == '{') {
            end = braceEnd(text, at);
        }
        if (end == 0) {
            ++at;
            continue;
        }
        tokens.push_back({text.substr(at, end - at), unnumbered});
        at = end;
    }
    return tokens;
}

std::vector<TextToken> escapesOf(std::string_view text)
{
    std::vector<TextToken> tokens;
    // The escaped character, a second backslash included, is taken with its backslash. A
    // backslash at the end, or none (npos), ends the scan.
    for (std::size_t at = text.find('\\'); at < text.size() - 1; at = text.find('\\', at + 2)) {
        const char next = text[at + 1];
        if (next == 'n' || next == 'r' || next == 't') {
            tokens.push_back({text.substr(at, 2)});
        }
    }
    return tokens;
}

std::vector<TextToken> acceleratorsOf(std::string_view text)
{
    std::vector<TextToken> tokens;
    // An ampersand at the end, or none (npos), ends the scan.
    for (std::size_t at = text.find('&'); at < text.size() - 1;) {
        const char next = text[at + 1];
        if (next != '&' && next != ' ') {
            tokens.push_back({text.substr(at, 1 + characterLength(text, at + 1))});
        }
        at = text.find('&', next == '&' ? at + 2 : at + 1);
    }
    return tokens;
}

}  // namespace quillane
