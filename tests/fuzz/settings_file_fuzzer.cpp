// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a key into any settings text. The key reads back as written, every other key keeps
// its value, and the text changes in one place only: one line replaced, or lines added.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/settings_file.h"

namespace {

using namespace quillane;

// The sections and keys the program uses, with case variants and neighbours.
constexpr std::array<std::string_view, 4> kSections = {"File Section", "FILE section", "Text Section", "a"};
constexpr std::array<std::string_view, 5> kKeys = {"Last Openfile", "last openfile", "Last Savefile",
                                                   "CodePage", "k"};
// No value can hold a line feed, so this default tells a missing key from any value.
constexpr std::string_view kMissing = "\n";

bool sameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// What reading gives for a written value: one line, trimmed, without surrounding quotes.
std::string valueAsRead(std::string_view value)
{
    std::string text;
    for (char c : value) {
        if (c != '\r' && c != '\n') {
            text += c;
        }
    }
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

// The two texts differ only between a common beginning and a common end: in the old text at
// most part of one line, in the new text at most three new lines.
void checkChangedInOnePlace(std::string_view before, std::string_view after, bool keyExisted)
{
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (prefix + suffix < shorter &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    const std::string_view removed = before.substr(prefix, before.size() - suffix - prefix);
    const std::string_view added = after.substr(prefix, after.size() - suffix - prefix);
    FUZZ_CHECK(removed.find('\n') == std::string_view::npos);
    FUZZ_CHECK(removed.empty() || keyExisted);
    // At most: a line end for an unfinished last line, a section line and the key line.
    FUZZ_CHECK(std::count(added.begin(), added.end(), '\n') <= 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string_view section =
        kSections[input.ConsumeIntegralInRange<std::size_t>(0, kSections.size() - 1)];
    const std::string_view key = kKeys[input.ConsumeIntegralInRange<std::size_t>(0, kKeys.size() - 1)];
    const std::string value = input.ConsumeRandomLengthString(64);
    const std::string before = input.ConsumeRemainingBytesAsString();

    const std::string after = writeSettingsValue(before, section, key, value);
    FUZZ_CHECK(readSettingsValue(after, section, key, kMissing) == valueAsRead(value));

    for (std::string_view otherSection : kSections) {
        for (std::string_view otherKey : kKeys) {
            if (sameName(otherSection, section) && sameName(otherKey, key)) {
                continue;
            }
            FUZZ_CHECK(readSettingsValue(after, otherSection, otherKey, kMissing) ==
                       readSettingsValue(before, otherSection, otherKey, kMissing));
        }
    }
    checkChangedInOnePlace(before, after, readSettingsValue(before, section, key, kMissing) != kMissing);
    return 0;
}
