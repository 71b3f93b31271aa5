// SPDX-License-Identifier: GPL-3.0-or-later
// Merges each input of the merge target once, decoded as the target decodes it, and prints the
// table the merge leaves, each line headed by the input's name: the result line or the failure,
// then one line per row (number, status, selection, then ID, text and previous text, each as
// its length and a hash of its bytes). Two builds of one source print the same, whatever
// compiled them; an input whose pairs would grow a text past kLongestResult is passed over.
// Usage: merge_replay FILE...

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "merge/apply_merge_list.h"
#include "merge_input.h"
#include "platform/failure.h"
#include "platform/feedback.h"

namespace {

using namespace quillane;

// Release builds merge texts of a few megabytes in a second or two.
constexpr std::size_t kLongestResult = 16 * 1024 * 1024;

// FNV-1a: the same number from any compiler and standard library.
std::uint64_t hashOf(std::string_view bytes)
{
    std::uint64_t hash = 14695981039346656037u;
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211u;
    }
    return hash;
}

void printText(std::string_view text)
{
    std::printf(" %zu:%016llx", text.size(), static_cast<unsigned long long>(hashOf(text)));
}

void replay(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    if (!file) {
        std::printf("%s: not read\n", path);
        return;
    }
    FuzzedDataProvider input(bytes.data(), bytes.size());
    fuzz::MergeInput merge = fuzz::decodeMergeInput(input);
    if (!fuzz::resultsStayWithin(merge, kLongestResult)) {
        std::printf("%s: passed over, its pairs make texts longer than %zu bytes\n", path, kLongestResult);
        return;
    }
    SilentFeedback feedback;
    std::string result;
    try {
        result = formatResultLine(applyMergeList(merge.list, merge.table, merge.comparison, feedback));
    } catch (const std::exception& caught) {
        result = failureMessage(caught);
    }
    std::printf("%s: %s\n", path, result.c_str());
    for (const Row& row : merge.table.rows()) {
        std::printf("%s: %d %d %d", path, row.number, static_cast<int>(row.status), row.selected ? 1 : 0);
        printText(row.id);
        printText(row.text);
        printText(row.previous);
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        replay(argv[i]);
    }
    return 0;
}
