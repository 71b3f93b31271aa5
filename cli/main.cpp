// quillane-cli: the merges of the window, for scripts and pipelines.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/row_listing.h"
#include "cli/terminal_feedback.h"
#include "files/entry_list.h"
#include "merge/apply_merge_list.h"
#include "merge/drop_processing.h"
#include "platform/code_page.h"
#include "platform/failure.h"
#include "platform/feedback.h"
#include "platform/file_access.h"
#include "platform/malloc_tuning.h"
#include "platform/memory_check.h"
#include "platform/text_comparison.h"
#include "table/row_table.h"
#include "table/table_file.h"

namespace {

using namespace quillane;

constexpr const char* kUsage = R"(使い方:
  quillane-cli entries FILE...
      FILE を一回のドロップと同じく読み（STR として、項目がなければ区切りテキストとして）、
      指定順に一つの結合リストにまとめて標準出力に書きます（1 行 1 項目「ID=テキスト」、CR LF）。
  quillane-cli load TABLE [OPTIONS]
      TABLE を読み込み、最後のステータス行を表示します。
  quillane-cli merge TABLE DROP... [OPTIONS]
      TABLE を読み込み、DROP を一回のドロップとしてマージし、結果行を表示します。

OPTIONS（コマンドの後にこの順で適用）:
  --sort K        列の並べ替えと同じくキー K（-5 から 5）で行を並べ替える
  --rows FILE     行の表を書く（1 行 1 行、番号・状態・ID・現テキスト・前テキストを引用符で囲み
                  カンマ区切り、CR LF; FILE が - なら標準出力）
  -o FILE         表を STR ファイル FILE に保存する
  --codepage CP   表のコードページ（既定 932）
  --help          この使い方を表示する

終了ステータス: 0 成功, 1 失敗（メッセージを標準エラーに出力）, 2 使い方の誤り
)";

struct UsageError {
    std::string message;
};

struct Options {
    std::string command;
    std::vector<std::string> files;
    std::optional<int> sortKey;
    std::optional<std::string> rowsPath;
    std::optional<std::string> outputPath;
    int codePage = CodePage::kDefault;
};

int parseNumber(const std::string& text, const char* option)
{
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size()) {
        throw UsageError{std::string(option) + " には整数を指定してください: " + text};
    }
    return value;
}

Options parseArguments(int argc, char** argv)
{
    Options options;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](const char* option) -> const std::string& {
            if (i + 1 >= args.size()) {
                throw UsageError{std::string(option) + " に値がありません"};
            }
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.command = "help";
            return options;
        } else if (arg == "--sort") {
            options.sortKey = parseNumber(value("--sort"), "--sort");
            if (*options.sortKey < -5 || *options.sortKey > 5) {
                throw UsageError{"--sort のキーは -5 から 5 です: " + args[i]};
            }
        } else if (arg == "--rows") {
            options.rowsPath = value("--rows");
        } else if (arg == "-o") {
            options.outputPath = value("-o");
        } else if (arg == "--codepage") {
            options.codePage = parseNumber(value("--codepage"), "--codepage");
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError{"不明なオプションです: " + arg};
        } else if (options.command.empty()) {
            options.command = arg;
        } else {
            options.files.push_back(arg);
        }
    }
    if (options.command.empty()) {
        throw UsageError{"コマンドがありません"};
    }
    const std::size_t needed = options.command == "merge" ? 2 : 1;
    if (options.command != "entries" && options.command != "load" && options.command != "merge") {
        throw UsageError{"不明なコマンドです: " + options.command};
    }
    if (options.files.size() < needed || (options.command == "load" && options.files.size() != 1)) {
        throw UsageError{"ファイルの数が合いません"};
    }
    if (options.command == "entries" && (options.sortKey || options.rowsPath || options.outputPath)) {
        throw UsageError{"entries にはオプション --sort, --rows, -o は使えません"};
    }
    return options;
}

void writeOutput(const std::string& path, const std::string& bytes)
{
    if (path == "-") {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        return;
    }
    AtomicFileWriter writer(path);
    writer.write(bytes);
    writer.commit();
}

// The combined list of a drop, read with a code page and comparison of its own: they are
// not shared between threads.
EntryList readDrop(const std::vector<std::string>& paths, int codePageNumber)
{
    const CodePage codePage(codePageNumber);
    const TextComparison comparison(codePage);
    SilentFeedback feedback;
    return ReadDroppedFiles(paths, comparison, feedback);
}

int run(const Options& options)
{
    // The dropped files do not depend on the table: they are read and combined on a second
    // core while the table loads. Every one is read before anything is applied, as in a drop
    // on the window, and a failure to load the table is reported before one to read them.
    // The future is never destroyed, as destroying it waits for the drop: a failure to load the
    // table is reported at once, even when a dropped file is a pipe that is still open.
    std::future<EntryList>& combined = *new std::future<EntryList>;
    if (options.command == "merge") {
        const std::vector<std::string> drops(options.files.begin() + 1, options.files.end());
        combined = std::async(std::launch::async, [drops, page = options.codePage] { return readDrop(drops, page); });
    }
    const CodePage codePage(options.codePage);

    if (options.command == "entries") {
        const TextComparison comparison(codePage);
        TerminalFeedback feedback(codePage);
        const EntryList entries = ReadDroppedFiles(options.files, comparison, feedback);
        std::string out;
        for (std::size_t i = 0; i < entries.count(); ++i) {
            out += entries.lineAt(i);
            out += "\r\n";
        }
        writeOutput("-", out);
        return 0;
    }

    // Ownership ends with the process (see main).
    RowTable& table = *new RowTable(codePage);
    std::string statusLine;
    {
        TerminalFeedback feedback(codePage);
        LoadTable(options.files[0], table, codePage, feedback);
        statusLine = feedback.status();
        if (combined.valid()) {
            // The merge begins by putting the rows in row-number order: done while the drop
            // may still be read, it finds them in order.
            table.sortByKey(1);
            const TextComparison comparison(codePage);
            EntryList entries = combined.get();
            ApplyMergeList(entries, table, comparison, feedback);
            statusLine = feedback.status();
        }
    }
    if (options.sortKey) {
        table.sortByKey(*options.sortKey);
    }
    if (options.rowsPath) {
        writeOutput(*options.rowsPath, listRows(table));
    }
    if (options.outputPath) {
        SilentFeedback feedback;
        SaveTable(*options.outputPath, table, feedback);
    }
    std::cout << statusLine << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    tuneMalloc();
    Options options;
    try {
        options = parseArguments(argc, argv);
    } catch (const UsageError& error) {
        std::cerr << "quillane-cli: " << error.message << "\n\n" << kUsage;
        return 2;
    }
    if (options.command == "help") {
        std::cout << kUsage;
        return 0;
    }
    int status = 1;
    try {
        status = run(options);
    } catch (const Failure& failure) {
        std::cerr << failureReportText(failure.what()) << '\n';
    } catch (const std::exception& error) {
        std::cerr << failureReportText(failureMessage(error)) << '\n';
    }
    // Everything is written: end without freeing a table of maybe a million rows string by string.
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}
