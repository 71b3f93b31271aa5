// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace quillane {

// Characters [begin, end) of a UTF-16 text, counted in code units; a span never splits a
// surrogate pair.
struct CharacterSpan {
    std::size_t begin = 0;
    std::size_t end = 0;

    bool operator==(const CharacterSpan&) const = default;
};

// What a change did to a text, character by character: the characters of the previous text
// that the current one dropped, and those that the current one brought. As few as can be: on
// each side, exactly the characters outside one longest common subsequence of the two texts.
// Characters are code points; there is no notion of words (Japanese has no spaces).
struct CharacterDiff {
    std::vector<CharacterSpan> removed;  // spans of the previous text, left to right
    std::vector<CharacterSpan> added;    // spans of the current text, left to right
};

// Comparing costs time and memory in proportion to the product of the two texts' lengths in
// characters (an eighth of a byte per pair); beyond this product two texts are not compared.
inline constexpr std::size_t kMaxComparedCharacterPairs = 1'000'000;

// The character diff of two decoded texts; none when the product of their lengths exceeds
// kMaxComparedCharacterPairs.
std::optional<CharacterDiff> diffCharacters(std::u16string_view previous, std::u16string_view current);

}  // namespace quillane
