// quillane-cli: the merges of the window, for scripts and pipelines.

#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/drop_reading.h"
#include "cli/exit_without_freeing.h"
#include "cli/failure_naming.h"
#include "cli/options.h"
#include "cli/rereadable_input.h"
#include "cli/row_listing.h"
#include "cli/standard_output.h"
#include "cli/terminal_feedback.h"
#include "files/entry_list.h"
#include "merge/apply_merge_list.h"
#include "platform/code_page.h"
#include "platform/failure.h"
#include "platform/feedback.h"
#include "platform/file_access.h"
#include "platform/file_writer.h"
#include "platform/text_comparison.h"
#include "startup/malloc_tuning.h"
#include "table/row_table.h"
#include "table/table_file.h"

namespace {

using namespace quillane;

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

int loadAndMerge(const Options& options, const CodePage& codePage)
{
    const std::string& tablePath = options.files[0];
    requireTable(tablePath);
    std::optional<DropReading> drop;
    if (options.command == "merge") {
        drop.emplace(std::vector<std::string>(options.files.begin() + 1, options.files.end()),
                     options.codePage);
    }

    RowTable table(codePage);
    std::string statusLine;
    {
        TerminalFeedback feedback(codePage);
        concerning(tablePath, [&] { loadTable(rereadablePath(tablePath), table, codePage, feedback); });
        statusLine = feedback.status();
        if (drop) {
            // The merge begins by putting the rows in row-number order: done while the drop
            // may still be read, it finds them in order.
            sortRowsForMerge(table);
            const TextComparison comparison(codePage);
            EntryList entries = drop->combined();
            applyMergeList(entries, table, comparison, feedback);
            statusLine = feedback.status();
        }
    }
    if (options.sortKey) {
        table.sortByKey(*options.sortKey);
    }
    if (options.rowsPath) {
        writeData(*options.rowsPath, encoded(listRows(table), options, codePage));
    }
    if (options.outputPath) {
        writeTable(*options.outputPath, table);
    }
    // Standard output holds the data alone when it carries some.
    statusLine += '\n';
    if (options.rowsPath == kStandardStream || options.outputPath == kStandardStream) {
        std::cerr << statusLine;
    } else {
        writeStandardOutput(statusLine);
    }
    exitWithoutFreeing(0);
    return 0;
}

int run(const Options& options)
{
    if (options.command == "help") {
        writeStandardOutput(usageText());
        return 0;
    }
    if (options.command == "version") {
        writeStandardOutput("quillane-cli " QUILLANE_VERSION "\n");
        return 0;
    }
    const CodePage codePage(options.codePage);
    return options.command == "entries" ? listEntries(options, codePage) : loadAndMerge(options, codePage);
}

}  // namespace

int main(int argc, char** argv)
{
    tuneMalloc();
    // A write to a pipe whose reader has gone then fails with its message, as any failed write,
    // instead of ending the process by a signal.
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    try {
        options = parseArguments(argc, argv);
    } catch (const UsageError& error) {
        std::cerr << "quillane-cli: " << error.message << "\n\n" << usageText();
        return 2;
    }
    try {
        return run(options);
    } catch (const std::exception& error) {
        std::cerr << failureReportText(failureMessage(error)) << '\n';
    }
    exitWithoutFreeing(1);
    return 1;
}
