// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "cli/commands.h"

namespace quillane {

namespace {

// The usage text around the commands' own lines.
constexpr const char* kUsageHead = "使い方:\n";
// Everything after the commands' own lines. The raw literal begins and ends with a line break, and
// the last one gives usageText its closing line end.
constexpr const char* kUsageTail = R"(
  TABLE がないか、フォルダーなら失敗です（何も書きません）。空の表から始めるには TABLE に
  /dev/null か項目のないファイルを指定します。
  FILE、TABLE、DROP の - は標準入力です（一つのコマンドで一度だけ）。パイプと標準入力は
  一度だけ読んでメモリに置き、ファイルと同じく STR として、次に区切りテキストとして読みます。

OPTIONS（コマンドの後にこの順で適用）:
  --sort K        列の並べ替えと同じくキー K で行を並べ替える: 1 行番号, 2 状態, 3 ID,
                  4 現テキスト, 5 前テキスト; 負のキーは降順, 0 は 1 と同じ
  --rows FILE     行の表を書く（1 行 1 行、番号・状態・ID・現テキスト・前テキストを引用符で
                  囲みカンマ区切り）
  -o FILE         表を STR ファイル FILE に保存する
  --check FILE    merge で変わった行を検査し、問題（書式、エスケープ、アクセラレータ、前後の
                  空白）を FILE に書く（1 行 1 件「ID タブ 検査名 タブ 内容」、文字コードは
                  --encoding のとおり）。結果行の次の行に「問題：N」を表示する。FILE が - なら
                  標準出力（--rows - と -o - とは一緒に使えない）
  --to F          export が -o FILE に書く形式: po（PO）, xliff（XLIFF 1.2）, xliff2（XLIFF 2.0）。
                  どれも UTF-8 で、ID が重複する行は最初の行だけを書く
  --only W        export で書く行: changed（全置、部置、追加）か unchanged（それ以外）。
                  既定はすべての行
  --source-language L  export の原文の言語（既定 ja）
  --target-language L  export の訳文の言語（既定はなし）
  --codepage CP   表のコードページ（既定 932）
  --encoding E    entries と --rows が書く文字コード: table（既定、表のコードページのバイト
                  そのまま）または utf-8
  -h, --help      この使い方を表示する
  --version       版を表示する
  --              オプションの終わり（- で始まるファイル名の前に）
  値は --sort=K のように = で続けることもできます。

出力: entries と --rows は表のコードページ（--encoding utf-8 なら UTF-8）で書き、行末は
  CR LF です。-o と --rows の FILE が - なら標準出力に書き（どちらか一つだけ）、ステータス行と
  結果行は標準エラーに出ます。

終了ステータス: 0 成功, 1 失敗（メッセージを標準エラーに出力）, 2 使い方の誤り,
  3 問題あり（--check が問題を見つけた。ほかの出力は書き終えている）
)";

// Accepts a decimal integer only when it reaches to the end of the argument. std::stoi stops at
// the first character it cannot use and reports in `used` how many it took: "932" gives 3 of 3 and
// passes, "12x" gives 2 of 3 and is refused.
int parseNumber(const std::string& text, const char* option)
{
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        // Text without a number and a number too large for int both throw; 0 sends them to the
        // same usage error as trailing characters.
        used = 0;
    }
    if (used == 0 || used != text.size()) {
        throw UsageError{std::string(option) + " には整数を指定してください: " + text};
    }
    return value;
}

// "--sort K": K counts the columns from 1 at the left, 0 standing for 1; a negative K sorts
// descending.
SortKey parseSortKey(const std::string& text)
{
    const int key = parseNumber(text, "--sort");
    const int bound = static_cast<int>(kColumns.size());
    // This has to come before std::abs below: it keeps out the smallest int, whose absolute value
    // does not fit an int, and keeps the index inside kColumns.
    if (key < -bound || key > bound) {
        throw UsageError{"--sort のキーは -" + std::to_string(bound) + " から " + std::to_string(bound) +
                         " です: " + text};
    }
    // -3 gives position 2, the third column, descending; 3 gives the same column ascending; 0 and
    // 1 both give position 0, ascending.
    const int position = key == 0 ? 0 : std::abs(key) - 1;
    return {kColumns[static_cast<std::size_t>(position)],
            key < 0 ? SortDirection::Descending : SortDirection::Ascending};
}

// Matches the exact spelling, so "UTF-8" in capitals is refused.
Options::Encoding parseEncoding(const std::string& text)
{
    if (text == "table") {
        return Options::Encoding::Table;
    }
    if (text == "utf-8") {
        return Options::Encoding::Utf8;
    }
    throw UsageError{"--encoding は table か utf-8 です: " + text};
}

// Compares the whole word, so "xliff" does not also catch "xliff2".
ExchangeFormat parseExchangeFormat(const std::string& text)
{
    if (text == "po") {
        return ExchangeFormat::Po;
    }
    if (text == "xliff") {
        return ExchangeFormat::Xliff;
    }
    if (text == "xliff2") {
        return ExchangeFormat::Xliff2;
    }
    throw UsageError{"--to は po, xliff, xliff2 のどれかです: " + text};
}

// There is no word for all rows: leaving --only out keeps exportedRows empty, and takeOperands
// takes a filled value as the sign that the option was given.
RowChoice parseRowChoice(const std::string& text)
{
    if (text == "changed") {
        return RowChoice::Changed;
    }
    if (text == "unchanged") {
        return RowChoice::Unchanged;
    }
    throw UsageError{"--only は changed か unchanged です: " + text};
}

// A language tag ("ja", "en-US", "pt_BR"): letters, digits, "-" and "_", as a PO header and an
// XML attribute hold it without escapes.
std::string parseLanguage(const std::string& text, const char* option)
{
    // std::all_of is true for an empty text, hence the separate test. The ranges are spelled out,
    // so the locale plays no part and bytes outside ASCII are refused.
    const bool valid = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
    if (!valid) {
        throw UsageError{std::string(option) + " は言語タグ（英数字と - と _）です: " + text};
    }
    return text;
}

// Names under which a file argument reads standard input.
bool readsStandardInput(const std::string& path)
{
    return path == kStandardStream || path == "/dev/stdin" || path == "/dev/fd/0" ||
           path == "/proc/self/fd/0";
}

// Takes the command and its files from the operands, and checks them against the command.
void takeOperands(Options& options, const std::vector<std::string>& operands)
{
    // An empty first operand counts as no command, because the message for an unknown one would
    // end without a name.
    if (operands.empty() || operands[0].empty()) {
        throw UsageError{"コマンドがありません"};
    }
    options.command = findCommand(operands[0]);
    if (options.command == nullptr) {
        throw UsageError{"不明なコマンドです: " + operands[0]};
    }
    // The checks wait until every option is read, since options may stand before or after the
    // command and the command decides which are allowed. The first check that fails gives the
    // message.
    const Command& command = *options.command;
    // The command's name is left out, so fewestFiles and mostFiles count the files alone.
    options.files.assign(operands.begin() + 1, operands.end());
    if (options.files.size() < command.fewestFiles || options.files.size() > command.mostFiles) {
        throw UsageError{"ファイルの数が合いません"};
    }
    // These are optionals, so the test is whether an option was given, whatever its value: "--sort
    // 0" is refused here too.
    if (!command.takesTableOptions && (options.sortKey || options.rowsPath || options.outputPath)) {
        throw UsageError{std::string(command.name) + " にはオプション --sort, --rows, -o は使えません"};
    }
    if (!command.takesCheck && options.checkPath) {
        throw UsageError{std::string(command.name) + " にはオプション --check は使えません"};
    }
    if (!command.exports &&
        (options.exportFormat || options.exportedRows || options.sourceLanguage || options.targetLanguage)) {
        throw UsageError{std::string(command.name) +
                         " にはオプション --to, --only, --source-language, --target-language は使えません"};
    }
    // The table options allowed above include --rows, so an exporting command has to refuse it
    // separately. Such a command still needs takesTableOptions set, or the -o it requires would be
    // turned away by that earlier check.
    if (command.exports && options.rowsPath) {
        throw UsageError{std::string(command.name) + " にはオプション --rows は使えません"};
    }
    if (command.exports && !options.exportFormat) {
        throw UsageError{std::string(command.name) + " には --to が必要です"};
    }
    if (command.exports && !options.outputPath) {
        throw UsageError{std::string(command.name) + " には -o が必要です"};
    }
    // Standard input can be read once only: a second reader would find it empty.
    if (std::count_if(options.files.begin(), options.files.end(), readsStandardInput) > 1) {
        throw UsageError{"標準入力を読めるのは一つのファイルだけです"};
    }
    // An option that was not given is an empty optional, which compares unequal to "-". "-o -
    // --rows -" adds up to 2 and is refused, since both outputs would run together in one stream.
    const int standardOutputWriters = (options.rowsPath == kStandardStream ? 1 : 0) +
                                      (options.outputPath == kStandardStream ? 1 : 0) +
                                      (options.checkPath == kStandardStream ? 1 : 0);
    if (standardOutputWriters > 1) {
        // The message from before --check existed stays as it was where --check is not involved.
        throw UsageError{options.checkPath == kStandardStream
                             ? "標準出力に書けるのは --check, --rows, -o の一つだけです"
                             : "標準出力に書けるのは --rows か -o の一つだけです"};
    }
}

}  // namespace

// For options that came through takeOperands, at most one of the three is "-".
bool Options::writesStandardOutput() const
{
    return rowsPath == kStandardStream || outputPath == kStandardStream || checkPath == kStandardStream;
}

// Built on the first call from the head, the commands' lines in the order of commands(), and the
// tail; later calls return the same string.
const std::string& usageText()
{
    static const std::string text = [] {
        std::string usage = kUsageHead;
        for (const Command& command : commands()) {
            usage += command.usage;
        }
        return usage + kUsageTail;
    }();
    return text;
}

// Collects the option values first and hands the operands to takeOperands last, because its checks
// need both. A repeated option replaces its earlier value. Values are checked as they are met, so
// a bad value before -h is still an error, while what follows -h is not looked at.
Options parseArguments(int argc, char** argv)
{
    // Options without a letter start at 256, above any character code, so they cannot collide with
    // 'h', 'o' or ':' in the switch, and an optopt below kSort can be shown as a letter.
    enum LongOnly {
        kSort = 256,
        kRows,
        kCheck,
        kCodePage,
        kEncoding,
        kVersion,
        kTo,
        kOnly,
        kSourceLanguage,
        kTargetLanguage
    };
    // The null third field makes getopt_long return the fourth, and the row of zeros ends the
    // table. getopt_long also accepts an unambiguous beginning such as "--code", so a new name
    // here can make a beginning ambiguous that worked before.
    static const option kLongOptions[] = {{"sort", required_argument, nullptr, kSort},
                                          {"rows", required_argument, nullptr, kRows},
                                          {"check", required_argument, nullptr, kCheck},
                                          {"codepage", required_argument, nullptr, kCodePage},
                                          {"encoding", required_argument, nullptr, kEncoding},
                                          {"help", no_argument, nullptr, 'h'},
                                          {"version", no_argument, nullptr, kVersion},
                                          {"to", required_argument, nullptr, kTo},
                                          {"only", required_argument, nullptr, kOnly},
                                          {"source-language", required_argument, nullptr, kSourceLanguage},
                                          {"target-language", required_argument, nullptr, kTargetLanguage},
                                          {nullptr, 0, nullptr, 0}};
    Options options;
    opterr = 0;  // the messages are ours
    for (;;) {
        // The leading ':' makes a missing value come back as ':' instead of '?', so that it gets a
        // message of its own; "o:" says that -o takes a value.
        const int option = getopt_long(argc, argv, ":ho:", kLongOptions, nullptr);
        if (option == -1) {
            break;
        }
        switch (option) {
            case kSort:
                options.sortKey = parseSortKey(optarg);
                break;
            case kRows:
                options.rowsPath = optarg;
                break;
            case 'o':
                options.outputPath = optarg;
                break;
            case kCheck:
                options.checkPath = optarg;
                break;
            case kCodePage:
                options.codePage = parseNumber(optarg, "--codepage");
                break;
            case kEncoding:
                options.encoding = parseEncoding(optarg);
                break;
            case kTo:
                options.exportFormat = parseExchangeFormat(optarg);
                break;
            case kOnly:
                options.exportedRows = parseRowChoice(optarg);
                break;
            case kSourceLanguage:
                options.sourceLanguage = parseLanguage(optarg, "--source-language");
                break;
            case kTargetLanguage:
                options.targetLanguage = parseLanguage(optarg, "--target-language");
                break;
            case 'h':
                // Returns before takeOperands, so no command is needed and `command` stays null.
                options.action = Options::Action::ShowUsage;
                return options;
            case kVersion:
                options.action = Options::Action::ShowVersion;
                return options;
            case ':':
                // optind already stands past the option, so the argument before it is the option
                // as typed.
                throw UsageError{std::string(argv[optind - 1]) + " に値がありません"};
            default:
                // An unknown letter is taken from optopt, because it may stand in a group: "-xh"
                // is reported as "-x". An unknown long option leaves optopt at 0 and is shown as
                // typed.
                throw UsageError{"不明なオプションです: " +
                                 (optopt > 0 && optopt < kSort
                                      ? "-" + std::string(1, static_cast<char>(optopt))
                                      : std::string(argv[optind - 1]))};
        }
    }
    // The operands, which getopt_long has moved behind the options.
    takeOperands(options, std::vector<std::string>(argv + optind, argv + argc));
    return options;
}

}  // namespace quillane
