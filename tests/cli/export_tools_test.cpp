// SPDX-License-Identifier: GPL-3.0-or-later
// What quillane-cli export writes, read by tools no one here wrote: gettext's and Translate
// Toolkit's programs and libxml2's xmllint. A test whose tools are not installed is skipped
// (scripts/install-deps.sh --test installs them).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_runner.h"
#include "platform/code_page.h"
#include "support/str_text.h"

namespace quillane::test {
namespace {

// The exit status of a shell command.
int shell(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool installed(const std::vector<std::string>& tools)
{
    for (const std::string& tool : tools) {
        if (shell("command -v " + tool + " >/dev/null") != 0) {
            return false;
        }
    }
    return true;
}

#define SKIP_WITHOUT(...)                                                                              \
    do {                                                                                               \
        if (!installed({__VA_ARGS__})) {                                                               \
            GTEST_SKIP() << "not installed: one of " #__VA_ARGS__ " (scripts/install-deps.sh --test)"; \
        }                                                                                              \
    } while (false)

// A Japanese table whose texts hold what the formats escape or lay out with care, one row of
// an ID twice, merged with a drop that replaces one text and adds a row.
class ExportedTable {
public:
    ExportedTable()
    {
        const CodePage codePage(932);
        std::vector<std::pair<std::string, std::string>> rows = rowsInUtf8();
        for (auto& [id, text] : rows) {
            text = codePage.fromUtf8(text);
        }
        m_table = m_dir.write("table.str", strText(rows));
        m_drop = m_dir.write("drop.csv",
                             codePage.fromUtf8("IDS_GREETING,,ようこそ、%s さん\r\nIDS_ADDED,,追加です\r\n"));
    }

    // The table's IDs and texts, each text as it stands between its quotes in the STR file.
    static std::vector<std::pair<std::string, std::string>> rowsInUtf8()
    {
        std::vector<std::pair<std::string, std::string>> rows = {
            {"IDS_MENU_FILE", "ファイル(&F)"},
            {"IDS_GREETING", "こんにちは、%s さん"},
            {"IDS_QUOTE", "He said \"\"hi\"\" \\n"},
            {"IDS_TAGS", "<b>太字</b> & more"},
            {"IDS_EMPTY", ""},
            {"IDS_TAB", "a\tb"},
            {"IDS_SPACES", "  two  spaces "},
            {"IDS_ZEN", "全角　スペース"},
            {"IDS_LONG", std::string()},
            {"ids_menu_file", "dup"},
        };
        for (int i = 0; i < 8; ++i) {
            rows[8].second += "とても長いテキストです。";
        }
        return rows;
    }

    // The file written by `export --to format`, of the table merged with the drop or alone.
    std::string exported(const std::string& format, bool merged = true) const
    {
        const std::string path = m_dir.path("table." + format);
        std::vector<std::string> args = {"export", m_table, "--to", format, "-o", path};
        if (merged) {
            args.push_back(m_drop);
        }
        const CliResult result = runCli(args);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(result.err, "ID が前の行と重複する 1 行は書き出していません\n");
        return path;
    }

    std::string path(const std::string& name) const { return m_dir.path(name); }
    const std::string& table() const { return m_table; }

private:
    TempDir m_dir;
    std::string m_table;
    std::string m_drop;
};

TEST(ExportTools, GettextChecksThePoAndReadsItBackUnchanged)
{
    SKIP_WITHOUT("msgfmt", "msgcat");
    const ExportedTable table;
    const std::string po = table.exported("po");
    EXPECT_EQ(shell("msgfmt -c --check-format -o /dev/null " + shellQuoted(po)), 0);
    // Unwrapped, msgcat writes the same bytes; wrapped, it changes only where lines break.
    EXPECT_EQ(shell("msgcat --no-wrap -o " + table.path("same.po") + " " + shellQuoted(po)), 0);
    EXPECT_EQ(readFile(table.path("same.po")), readFile(po));
    EXPECT_EQ(
        shell("msgcat " + shellQuoted(po) + " | msgcat --no-wrap -o " + table.path("rewrapped.po") + " -"),
        0);
    EXPECT_EQ(readFile(table.path("rewrapped.po")), readFile(po));
}

// msgen and msgfilter fill every msgstr as a translator's tool would; the entries, their
// contexts and the header come through whole.
TEST(ExportTools, GettextFillsEveryEntryOfThePo)
{
    SKIP_WITHOUT("msgen", "msgfilter", "msgfmt", "msgcat");
    const ExportedTable table;
    const std::string po = table.exported("po");
    const std::string filled = table.path("filled.po");
    ASSERT_EQ(
        shell("msgen " + shellQuoted(po) + " | msgfilter --keep-header -o " + filled + " sed -e 's/^/X/'"),
        0);
    EXPECT_EQ(shell("msgfmt -c --check-format -o /dev/null " + filled), 0);
    ASSERT_EQ(shell("msgcat --no-wrap -o " + table.path("filled-unwrapped.po") + " " + filled), 0);

    // What the export wrote, with every msgstr of a text the text after an "X".
    std::string expected = readFile(po);
    const std::string emptyMsgstr = "\"\nmsgstr \"\"\n";
    for (std::size_t at = expected.find(emptyMsgstr, expected.find("\n\n")); at != std::string::npos;
         at = expected.find(emptyMsgstr, at + 1)) {
        const std::size_t textStart = expected.rfind("\nmsgid \"", at) + 8;
        const std::string text = expected.substr(textStart, at - textStart);
        if (!text.empty()) {
            expected.replace(at, emptyMsgstr.size(), "\"\nmsgstr \"X" + text + "\"\n");
        }
    }
    EXPECT_EQ(readFile(table.path("filled-unwrapped.po")), expected);
}

// The filled PO dropped back on the table it came from: every row whose ID begins with "IDS"
// and whose text was not empty takes the filled text; the empty text's entry is untranslated,
// and the second row of an ID was not exported.
TEST(ExportTools, AFilledPoDroppedBackGivesEachRowTheFilledText)
{
    SKIP_WITHOUT("msgen", "msgfilter");
    const ExportedTable table;
    const std::string po = table.exported("po", false);
    const std::string filled = table.path("filled.po");
    ASSERT_EQ(
        shell("msgen " + shellQuoted(po) + " | msgfilter --keep-header -o " + filled + " sed -e 's/^/X/'"),
        0);
    const CliResult merged = runCli({"merge", table.table(), filled, "--rows", "-", "--encoding", "utf-8"});
    ASSERT_EQ(merged.exitStatus, 0) << merged.err;
    EXPECT_EQ(merged.err, "読込：8 同一：0 全置換：8 部分置換：0 追加：0\n");
    std::string expected;
    int number = 0;
    for (const auto& [id, text] : ExportedTable::rowsInUtf8()) {
        std::string shown = std::to_string(++number);
        shown.insert(0, 4 - shown.size(), ' ');  // as "%4d"
        const bool filledIn = id.starts_with("IDS") && !text.empty();
        expected += "\"" + shown + "\",\"" + (filledIn ? "全置" : "") + "\",\"" + id + "\",\"" +
                    (filledIn ? "X" + text : text) + "\",\"" + (filledIn ? text : "") + "\"\r\n";
    }
    EXPECT_EQ(merged.out, expected);
}

TEST(ExportTools, TranslateToolkitReadsEachRowOfTheXliffWithItsIdAndText)
{
    SKIP_WITHOUT("xliff2po", "xmllint", "msgcat");
    const ExportedTable table;
    const std::string xliff = table.exported("xliff");
    EXPECT_EQ(shell("xmllint --noout " + shellQuoted(xliff)), 0);
    ASSERT_EQ(
        shell("xliff2po -i " + shellQuoted(xliff) + " -o " + table.path("converted.po") + " >/dev/null"), 0);
    ASSERT_EQ(shell("msgcat --no-wrap -o " + table.path("unwrapped.po") + " " + table.path("converted.po")),
              0);
    const std::string converted = readFile(table.path("unwrapped.po"));

    // Each row of the PO export, its ID as the location and its text as the msgid.
    const std::string po = readFile(table.exported("po"));
    std::size_t rows = 0;
    for (std::size_t at = po.find("\nmsgctxt \""); at != std::string::npos;
         at = po.find("\nmsgctxt \"", at + 1)) {
        const std::size_t idStart = at + 10;
        const std::string id = po.substr(idStart, po.find('"', idStart) - idStart);
        const std::size_t msgidStart = po.find("\nmsgid ", at) + 1;
        const std::string msgid = po.substr(msgidStart, po.find('\n', msgidStart) - msgidStart);
        SCOPED_TRACE(id);
        const std::size_t location = converted.find("#: " + id + "\n");
        ASSERT_NE(location, std::string::npos) << converted;
        EXPECT_EQ(converted.substr(converted.find("\nmsgid ", location) + 1, msgid.size() + 1), msgid + "\n");
        ++rows;
    }
    EXPECT_EQ(rows, 10u);
}

TEST(ExportTools, XmllintReadsTheXliff2)
{
    SKIP_WITHOUT("xmllint");
    const ExportedTable table;
    EXPECT_EQ(shell("xmllint --noout " + shellQuoted(table.exported("xliff2"))), 0);
}

}  // namespace
}  // namespace quillane::test
