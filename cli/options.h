// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "exchange/export_file.h"
#include "exchange/exported_rows.h"
#include "platform/code_page.h"
#include "table/sort_key.h"

namespace quillane {

struct Command;

// What the command line was asked to do.
struct Options {
    enum class Action { RunCommand, ShowUsage, ShowVersion };
    enum class Encoding { Table, Utf8 };

    Action action = Action::RunCommand;
    const Command* command = nullptr;  // a row of commands(), for RunCommand
    std::vector<std::string> files;
    std::optional<SortKey> sortKey;
    std::optional<std::string> rowsPath;
    std::optional<std::string> outputPath;
    std::optional<std::string> checkPath;
    int codePage = CodePage::kDefault;
    Encoding encoding = Encoding::Table;         // of what entries, --rows and --check write
    std::optional<ExchangeFormat> exportFormat;  // --to
    std::optional<RowChoice> exportedRows;       // --only; all rows without it
    std::optional<std::string> sourceLanguage;   // "ja" without it
    std::optional<std::string> targetLanguage;

    // True when -o, --rows or --check writes its data to standard output.
    bool writesStandardOutput() const;
};

// Wrong usage: exit status 2, the message and the usage text on stderr.
struct UsageError {
    std::string message;
};

// The name that stands for standard input among the files, and for standard output as the
// file of -o, --rows and --check.
inline constexpr const char* kStandardStream = "-";

// Reads the arguments with getopt_long: options may stand anywhere after the command, as
// "--sort K" or "--sort=K", and "--" ends them. Throws UsageError.
Options parseArguments(int argc, char** argv);

// The usage text, ended by a line end.
const std::string& usageText();

}  // namespace quillane
