// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/drop_reading.h"
#include "cli/exit_without_freeing.h"
#include "cli/failure_naming.h"
#include "cli/finding_listing.h"
#include "cli/options.h"
#include "cli/rereadable_input.h"
#include "cli/row_listing.h"
#include "cli/standard_output.h"
#include "cli/terminal_feedback.h"
#include "exchange/export_file.h"
#include "exchange/export_header.h"
#include "exchange/exported_rows.h"
#include "files/entry_list.h"
#include "merge/apply_merge_list.h"
#include "platform/code_page.h"
#include "platform/failure.h"
#include "platform/feedback.h"
#include "platform/file_writer.h"
#include "platform/text_comparison.h"
#include "review/row_review.h"
#include "table/row_table.h"
#include "table/table_file.h"

namespace quillane {

namespace {

// The exit status of a merge whose check found a problem in a row.
constexpr int kExitFindings = 3;

// Without a table there is nothing to merge into: a mistyped name would load as an empty
// table, and -o would save that over the file it meant to update. (The window loads a
// missing file as an empty table; /dev/null gives one here.)
void requireTable(const std::string& path)
{
    struct stat status {};
    if (path == kStandardStream) {
        return;
    }
    if (::stat(path.c_str(), &status) != 0) {
        throw openFailure(path, errno);
    }
    if (S_ISDIR(status.st_mode)) {
        throw openFailure(path, EISDIR);
    }
}

std::string encoded(std::string bytes, const Options& options, const CodePage& codePage)
{
    return options.encoding == Options::Encoding::Utf8 ? codePage.toUtf8(bytes) : bytes;
}

// Writes the bytes to the file, or to standard output for "-".
void writeData(const std::string& path, const std::string& bytes)
{
    if (path == kStandardStream) {
        writeStandardOutput(bytes);
        return;
    }
    concerning(path, [&] {
        AtomicFileWriter writer(path);
        writer.write(bytes);
        writer.commit();
    });
}

void writeTable(const std::string& path, const RowTable& table)
{
    if (path == kStandardStream) {
        formatTable(table, writeStandardOutput);
        return;
    }
    concerning(path, [&] {
        SilentFeedback feedback;
        saveTable(path, table, feedback);
    });
}

int listEntries(const Options& options, const CodePage& codePage)
{
    const TextComparison comparison(codePage);
    EntryList entries;
    {
        TerminalFeedback feedback(codePage);
        entries = readDrop(options.files, comparison, feedback);
    }
    std::string out;
    for (std::size_t i = 0; i < entries.count(); ++i) {
        out += entries.lineAt(i);
        out += "\r\n";
    }
    writeStandardOutput(encoded(std::move(out), options, codePage));
    exitWithoutFreeing(0);
    return 0;
}

// Loads the table and merges the drop when there is one; returns the last status or result line.
std::string loadAndMerge(const Options& options, const CodePage& codePage, DropReading* drop, RowTable& table)
{
    const std::string& tablePath = options.files[0];
    TerminalFeedback feedback(codePage);
    concerning(tablePath, [&] { loadTable(rereadablePath(tablePath), table, codePage, feedback); });
    if (drop != nullptr) {
        // The merge begins by putting the rows in row-number order: done while the drop
        // may still be read, it finds them in order.
        sortRowsForMerge(table);
        const TextComparison comparison(codePage);
        EntryList entries = drop->combined();
        applyMergeList(entries, table, comparison, feedback);
    }
    return feedback.status();
}

// Prints the status or result lines, each ended by a line end. Standard output holds the data
// alone when it carries some.
void printStatusLines(const Options& options, const std::string& lines)
{
    if (options.writesStandardOutput()) {
        std::cerr << lines;
    } else {
        writeStandardOutput(lines);
    }
}

// Loads the table, merges the drop when there is one, then applies the options in their
// order and prints the last status or result line.
int loadMergeAndWrite(const Options& options, const CodePage& codePage, DropReading* drop)
{
    RowTable table(codePage);
    std::string statusLine = loadAndMerge(options, codePage, drop, table);
    if (options.sortKey) {
        table.sortByKey(*options.sortKey);
    }
    FindingList findings;
    if (options.checkPath) {
        findings = reviewAndListFindings(table, codePage);
    }
    if (options.rowsPath) {
        writeData(*options.rowsPath, encoded(listRows(table), options, codePage));
    }
    if (options.outputPath) {
        writeTable(*options.outputPath, table);
    }
    statusLine += '\n';
    if (options.checkPath) {
        writeData(*options.checkPath, encoded(std::move(findings.lines), options, codePage));
        statusLine += problemCountText(findings.rows) + '\n';
    }
    printStatusLines(options, statusLine);
    // Findings are warnings: everything asked for is written, and the status tells a script
    // to look at them.
    const int exitStatus = findings.rows > 0 ? kExitFindings : 0;
    exitWithoutFreeing(exitStatus);
    return exitStatus;
}

int loadCommand(const Options& options, const CodePage& codePage)
{
    requireTable(options.files[0]);
    return loadMergeAndWrite(options, codePage, nullptr);
}

int mergeCommand(const Options& options, const CodePage& codePage)
{
    requireTable(options.files[0]);
    // The dropped files are read while the table loads.
    DropReading drop(std::vector<std::string>(options.files.begin() + 1, options.files.end()),
                     options.codePage);
    return loadMergeAndWrite(options, codePage, &drop);
}

// Loads the table, merges the drop when there is one, sorts when asked and writes the rows
// chosen to an exchange file; prints the status or result line and the count written.
int exportCommand(const Options& options, const CodePage& codePage)
{
    requireTable(options.files[0]);
    std::optional<DropReading> drop;
    if (options.files.size() > 1) {
        drop.emplace(std::vector<std::string>(options.files.begin() + 1, options.files.end()),
                     options.codePage);
    }
    RowTable table(codePage);
    const std::string statusLine = loadAndMerge(options, codePage, drop ? &*drop : nullptr, table);
    if (options.sortKey) {
        table.sortByKey(*options.sortKey);
    }
    const TextComparison comparison(codePage);
    const ExportedRows exported =
        chooseExportedRows(table, options.exportedRows.value_or(RowChoice::All), comparison);
    const ExportHeader header{.original = std::filesystem::path(options.files[0]).filename(),
                              .sourceLanguage = options.sourceLanguage.value_or("ja"),
                              .targetLanguage = options.targetLanguage.value_or(""),
                              .toolName = "quillane-cli",
                              .toolVersion = QUILLANE_VERSION};
    const std::string& path = *options.outputPath;
    if (path == kStandardStream) {
        formatExport(*options.exportFormat, exported.rows, header, codePage, writeStandardOutput);
    } else {
        concerning(path, [&] { saveExport(path, *options.exportFormat, exported.rows, header, codePage); });
    }
    printStatusLines(options, statusLine + '\n' + exportCountText(exported.rows.size()) + '\n');
    if (exported.duplicatesLeftOut > 0) {
        std::cerr << duplicateIdsLeftOutText(exported.duplicatesLeftOut) << '\n';
    }
    exitWithoutFreeing(0);
    return 0;
}

constexpr Command kCommands[] = {
    {.name = "entries",
     .fewestFiles = 1,
     .mostFiles = kAnyNumberOfFiles,
     .takesTableOptions = false,
     .takesCheck = false,
     .exports = false,
     .run = listEntries,
     .usage = "  quillane-cli entries FILE... [OPTIONS]\n"
              "      FILE を一回のドロップと同じく読み（STR として、項目がなければ区切りテキストとして）、\n"
              "      指定順に一つの結合リストにまとめて標準出力に書きます（1 行 1 項目「ID=テキスト」）。\n"},
    {.name = "load",
     .fewestFiles = 1,
     .mostFiles = 1,
     .takesTableOptions = true,
     .takesCheck = false,
     .exports = false,
     .run = loadCommand,
     .usage = "  quillane-cli load TABLE [OPTIONS]\n"
              "      TABLE を読み込み、最後のステータス行を表示します。\n"},
    {.name = "merge",
     .fewestFiles = 2,
     .mostFiles = kAnyNumberOfFiles,
     .takesTableOptions = true,
     .takesCheck = true,
     .exports = false,
     .run = mergeCommand,
     .usage = "  quillane-cli merge TABLE DROP... [OPTIONS]\n"
              "      TABLE を読み込み、DROP を一回のドロップとしてマージし、結果行を表示します。\n"},
    {.name = "export",
     .fewestFiles = 1,
     .mostFiles = kAnyNumberOfFiles,
     .takesTableOptions = true,
     .takesCheck = false,
     .exports = true,
     .run = exportCommand,
     .usage = "  quillane-cli export TABLE [DROP...] --to po|xliff|xliff2 -o FILE [OPTIONS]\n"
              "      TABLE を読み込み、DROP があればマージして、行を翻訳ツール向けのファイル（PO、\n"
              "      XLIFF 1.2、XLIFF 2.0、UTF-8）に書き出し、結果行と書出件数を表示します。\n"},
};

}  // namespace

std::span<const Command> commands()
{
    return kCommands;
}

const Command* findCommand(std::string_view name)
{
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [name](const Command& command) { return command.name == name; });
    return found != std::end(kCommands) ? found : nullptr;
}

}  // namespace quillane
