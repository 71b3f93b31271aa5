// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <string_view>

namespace quillane {

class CodePage;
struct Options;

// A command of quillane-cli. The arguments are checked and the command is run from the same
// row of one table, so that no command is known to the one and not to the other.
struct Command {
    std::string_view name;
    std::size_t fewestFiles;
    std::size_t mostFiles;   // kAnyNumberOfFiles for no limit
    bool takesTableOptions;  // --sort, --rows and -o, which act on a loaded table
    bool takesCheck;         // --check, which reviews what a merge changed
    // --to, --only, --source-language and --target-language, which write an exchange file to
    // the -o that the command needs; --rows is refused.
    bool exports;
    // Runs the command on checked options; returns the exit status. A failure is thrown.
    int (*run)(const Options& options, const CodePage& codePage);
    std::string_view usage;  // its lines of the usage text
};

inline constexpr std::size_t kAnyNumberOfFiles = std::numeric_limits<std::size_t>::max();

// Every command, in the order the usage text shows them.
std::span<const Command> commands();

// The command of that name; null when there is none.
const Command* findCommand(std::string_view name);

}  // namespace quillane
