// SPDX-License-Identifier: GPL-3.0-or-later
// --sort K as the command line reads it: K counts the columns from 1 at the left, 0 stands for
// 1, a negative K sorts descending, and a K beyond the columns is wrong usage.

#include <getopt.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"

namespace quillane {
namespace {

std::optional<SortKey> parsedSortKey(const std::string& key)
{
    std::vector<std::string> args = {"quillane-cli", "load", "table.str", "--sort", key};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    optind = 0;  // getopt_long starts afresh with each command line
    return parseArguments(static_cast<int>(args.size()), argv.data()).sortKey;
}

TEST(SortOption, KeysNameAColumnAndADirection)
{
    constexpr SortDirection kUp = SortDirection::Ascending;
    constexpr SortDirection kDown = SortDirection::Descending;
    struct Case {
        const char* key;
        SortKey expected;
    };
    const Case cases[] = {{"0", {Column::RowNumber, kUp}},      {"-0", {Column::RowNumber, kUp}},
                          {"1", {Column::RowNumber, kUp}},      {"-1", {Column::RowNumber, kDown}},
                          {"2", {Column::Status, kUp}},         {"3", {Column::Id, kUp}},
                          {"4", {Column::CurrentText, kUp}},    {"5", {Column::PreviousText, kUp}},
                          {"-5", {Column::PreviousText, kDown}}};
    for (const Case& c : cases) {
        const std::optional<SortKey> key = parsedSortKey(c.key);
        EXPECT_TRUE(key == c.expected) << c.key;
    }
}

TEST(SortOption, KeysBeyondTheColumnsAreWrongUsage)
{
    for (const std::string key : {"6", "-6", "2147483647"}) {
        try {
            parsedSortKey(key);
            ADD_FAILURE() << key << " was taken";
        } catch (const UsageError& error) {
            EXPECT_EQ(error.message, "--sort のキーは -5 から 5 です: " + key);
        }
    }
}

}  // namespace
}  // namespace quillane
