// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a drop of up to four files, STR and delimited ones decoded from the input, into one
// combined list, and compares it with the same files folded the plainest way: both lists
// sorted by whole lines (the "ja" collation of the case-folded lines), each combined entry
// taking the text of the first per-file entry whose ID equals its own ignoring case, the rest
// appended. Where two different lines tie, their order is open and the lines are compared
// ignoring case and order.

#include <fuzzer/FuzzedDataProvider.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "files/delimited_file.h"
#include "files/entry_list.h"
#include "files/str_file.h"
#include "fuzz_support.h"
#include "merge/drop_processing.h"
#include "platform/feedback.h"
#include "support/str_entries.h"
#include "token_text.h"

namespace {

using namespace quillane;

// A file of a few entries: an STR file in canonical form, or delimited lines "ID,old,new".
std::string decodeFile(FuzzedDataProvider& input)
{
    const bool str = input.ConsumeBool();
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 6);
    // A delimited file begins with a comment line, so that no ID makes it look like XLIFF or PO.
    std::string file = str ? "TXT\r\n" + strCountLine(count) + "\r\n" : "// delimited\r\n";
    for (std::size_t i = 0; i < count; ++i) {
        const std::string id = fuzz::tokenText(input, 8);
        const std::string text = fuzz::tokenText(input, 8);
        if (str) {
            file += "StringInfo\r\n" + strIdLine(id) + "\r\n" + strValueLine(text) + "\r\n";
        } else {
            file += id + ",old," + text + "\r\n";
        }
    }
    return file;
}

// The order of entry lines, worked out on its own: the "ja" collation at tertiary strength of
// the case-folded texts, the folded code points (the bytes of the UTF-8 fold keys) deciding
// last, so that only lines equal ignoring case tie.
class PlainLineOrder {
public:
    PlainLineOrder()
    {
        UErrorCode error = U_ZERO_ERROR;
        m_collator = ucol_open("ja", &error);
        ucol_setStrength(m_collator, UCOL_TERTIARY);
    }
    ~PlainLineOrder() { ucol_close(m_collator); }
    PlainLineOrder(const PlainLineOrder&) = delete;
    PlainLineOrder& operator=(const PlainLineOrder&) = delete;

    bool before(const std::string& foldedA, const std::string& foldedB) const
    {
        UErrorCode error = U_ZERO_ERROR;
        const UCollationResult result =
            ucol_strcollUTF8(m_collator, foldedA.data(), static_cast<int32_t>(foldedA.size()), foldedB.data(),
                             static_cast<int32_t>(foldedB.size()), &error);
        return result == UCOL_LESS || (result == UCOL_EQUAL && foldedA < foldedB);
    }

private:
    UCollator* m_collator = nullptr;
};

// Sorts by whole lines; false when two different lines tie (their order is open).
bool sortLines(std::vector<std::string>& lines, const TextComparison& comparison)
{
    static const PlainLineOrder order;
    std::vector<std::pair<std::string, std::string>> folded;
    for (std::string& line : lines) {
        folded.emplace_back(comparison.foldKey(line), std::move(line));
    }
    std::stable_sort(folded.begin(), folded.end(),
                     [](const auto& a, const auto& b) { return order.before(a.first, b.first); });
    bool defined = true;
    for (std::size_t i = 0; i < folded.size(); ++i) {
        if (i > 0 && folded[i - 1].first == folded[i].first && folded[i - 1].second != folded[i].second) {
            defined = false;
        }
        lines[i] = std::move(folded[i].second);
    }
    return defined;
}

bool plainFold(std::vector<std::string> perFile, std::vector<std::string>& combined,
               const TextComparison& comparison)
{
    const bool perFileDefined = sortLines(perFile, comparison);
    const bool combinedDefined = sortLines(combined, comparison);
    // IDs are equal when their fold keys are.
    std::vector<std::string> perFileIds;
    for (const std::string& line : perFile) {
        perFileIds.push_back(comparison.foldKey(idOfLine(line)));
    }
    for (std::string& entry : combined) {
        const std::string_view id = idOfLine(entry);
        const auto found = std::find(perFileIds.begin(), perFileIds.end(), comparison.foldKey(id));
        if (found != perFileIds.end()) {
            const auto position = found - perFileIds.begin();
            const std::string& line = perFile[static_cast<std::size_t>(position)];
            entry = std::string(id) + "=" + line.substr(idOfLine(line).size() + 1);
            perFile.erase(perFile.begin() + position);
            perFileIds.erase(found);
        }
    }
    combined.insert(combined.end(), perFile.begin(), perFile.end());
    return perFileDefined && combinedDefined;
}

std::vector<std::string> linesOf(const EntryList& list)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < list.count(); ++i) {
        lines.emplace_back(list.lineAt(i));
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::array<fuzz::MemoryFile, 4> files;
    FuzzedDataProvider input(data, size);
    const CodePage& codePage = fuzz::codePageFor(input.ConsumeIntegral<std::uint8_t>());
    const TextComparison& comparison = fuzz::comparisonFor(codePage);

    std::vector<std::string> paths;
    std::vector<std::string> expected;
    bool defined = true;
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(1, files.size());
    for (std::size_t i = 0; i < count; ++i) {
        files[i].assign(decodeFile(input));
        paths.push_back(files[i].path());
        EntryList perFile;
        test::appendStrEntries(paths.back(), perFile, codePage);
        if (perFile.empty()) {
            loadDelimitedFile(paths.back(), perFile, codePage);
        }
        if (!perFile.empty()) {
            defined &= plainFold(linesOf(perFile), expected, comparison);
        }
    }

    SilentFeedback feedback;
    std::vector<std::string> combined = linesOf(readDroppedFiles(paths, comparison, feedback));
    if (!defined) {
        // Which of two lines equal ignoring case comes first is open, and so is which of them
        // an earlier entry takes and which one stays: the lines agree ignoring case only.
        for (auto* lines : {&combined, &expected}) {
            for (std::string& line : *lines) {
                line = comparison.foldKey(line);
            }
            std::sort(lines->begin(), lines->end());
        }
    }
    FUZZ_CHECK(combined == expected);
    return 0;
}
