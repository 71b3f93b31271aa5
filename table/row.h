// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

// What the latest merge did to a row. Each merge starts by emptying every status.
enum class RowStatus : std::uint8_t {
    None,       // untouched by the latest merge, loaded, or restored
    Identical,  // "同一": named with a text equal to the current text
    Replaced,   // "全置": named with another text, which replaced the current text whole
    Partial,    // "部置": the replacement pairs changed the current text
    Added,      // "追加": appended because no row had its ID
};

// A check that a text changed by a merge may fail (review/ runs them), in the order they run.
enum class Check : std::uint8_t {
    Format,       // "書式": the placeholders differ
    Escape,       // "エスケープ": the number of "\n", "\r" or "\t" differs
    Accelerator,  // "アクセラレータ": the accelerator characters differ
    Blank,        // "前後の空白": leading or trailing blanks came or went
};
inline constexpr std::array<Check, 4> kChecks = {Check::Format, Check::Escape, Check::Accelerator,
                                                 Check::Blank};

// The bit of a check in Row::findings.
constexpr std::uint8_t checkBit(Check check)
{
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(check));
}

class CodePage;

// The status word in UTF-8 ("" for None), for the window and the terminal.
std::string_view statusWordUtf8(RowStatus status);

// The five status words as bytes of the table code page, indexed by RowStatus.
using StatusWords = std::array<std::string, 5>;
StatusWords encodeStatusWords(const CodePage& codePage);

struct Row {
    // Set once when the row is appended (the row count then) and never renumbered; shown as
    // "%4d" of it, so numbers repeat after deletes and stay put through sorts.
    std::int32_t number = 0;
    RowStatus status = RowStatus::None;
    bool selected = false;
    // The checks the latest merge's change of the text failed, a bit each (checkBit); cleared
    // with the status.
    std::uint8_t findings = 0;
    std::string id;
    std::string text;      // current text: what saving writes
    std::string previous;  // the text before the latest change, empty otherwise
};

// "%4d": right-aligned in four characters, more digits without a space.
std::string formatRowNumber(std::int32_t number);
// The same into `buffer`, without allocating (sorting formats numbers at every comparison).
std::string_view formatRowNumber(std::int32_t number, char (&buffer)[16]);

}  // namespace quillane
