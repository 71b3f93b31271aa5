// SPDX-License-Identifier: GPL-3.0-or-later
// PO files that GNU gettext's own tools wrote, dropped on a table through `quillane-cli merge`.
// The files are made in each test by the tools (xgettext, msginit, msgmerge, msgconv, msgen,
// msgfilter), so that what is read is what translators' tools write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "cli/cli_runner.h"
#include "platform/code_page.h"
#include "support/str_text.h"

namespace quillane::test {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

bool haveGettextTools()
{
    return std::system("command -v xgettext msginit msgmerge msgconv msgen msgfilter >/dev/null 2>&1") == 0;
}

// Runs a shell command in `folder`; true when it succeeded.
bool runIn(const TempDir& dir, const std::string& command)
{
    return std::system(
               ("cd " + shellQuoted(dir.path("")) + " && { " + command + "; } >/dev/null 2>&1").c_str()) == 0;
}

// A C source whose pgettext calls give a template with these contexts and messages (UTF-8).
std::string cSource(const Entries& messages)
{
    std::string source;
    for (const auto& [context, text] : messages) {
        std::string literal;
        for (const char c : text) {
            literal += c == '"' ? "\\\"" : c == '\\' ? "\\\\" : c == '\t' ? "\\t" : std::string(1, c);
        }
        source += "pgettext(\"" + context + "\", \"" + literal + "\");\n";
    }
    return source;
}

const char* const kTemplate = "xgettext --from-code=UTF-8 -kpgettext:1c,2 -knpgettext:1c,2,3";

// A table of these rows (UTF-8 texts), written in code page 932.
std::string table(const TempDir& dir, const Entries& rows)
{
    const CodePage codePage(932);
    Entries encoded;
    for (const auto& [id, text] : rows) {
        std::string value = codePage.fromUtf8(text);
        for (std::size_t quote = value.find('"'); quote != std::string::npos;
             quote = value.find('"', quote + 2)) {
            value.insert(quote, 1, '"');  // as the STR file writes it
        }
        encoded.emplace_back(id, value);
    }
    return dir.write("table.str", strText(encoded));
}

// What `--rows -` lists, turned into UTF-8.
std::string rowsListed(const CliResult& result)
{
    return CodePage(932).toUtf8(result.out);
}

// msginit, a translation, a newer template and msgmerge give fuzzy, untranslated and obsolete
// entries, a plural one and a header; msgconv puts it all in EUC-JP.
TEST(GettextTools, APoThatMsgmergeAndMsginitWroteImportsAsTheRulesSay)
{
    if (!haveGettextTools()) {
        GTEST_SKIP() << "gettext's tools are not installed (scripts/install-deps.sh --test)";
    }
    const TempDir dir;
    dir.write("old.c", cSource({{"IDS_OPEN", "開く"}, {"IDS_SAVE", "表を保存"}, {"IDS_GONE", "消える"}}) +
                           "npgettext(\"IDS_FILES\", \"%d file\", \"%d files\", n);\n");
    dir.write("new.c", cSource({{"IDS_OPEN", "開く"}, {"IDS_SAVE", "表を保存する"}, {"IDS_NEW", "新しい"}}) +
                           "npgettext(\"IDS_FILES\", \"%d file\", \"%d files\", n);\n");
    ASSERT_TRUE(runIn(
        dir, std::string(kTemplate) + " -o old.pot old.c && " + kTemplate + " -o new.pot new.c && " +
                 "msginit --no-translator -l de_DE.UTF-8 -i old.pot -o de.po && "
                 "msgen de.po | msgfilter --keep-header -o filled.po sed -e 's/^/訳 /' && "
                 "msgmerge -q filled.po new.pot -o merged.po && msgconv -t EUC-JP merged.po -o euc.po"));
    ASSERT_EQ(readFile(dir.path("euc.po")).find("開く"), std::string::npos) << "not EUC-JP";

    const std::string tablePath = table(dir, {{"IDS_OPEN", "開く"},
                                              {"IDS_SAVE", "表を保存"},
                                              {"IDS_FILES", "%d file"},
                                              {"IDS_GONE", "消える"},
                                              {"IDS_NEW", "新しい"}});
    const CliResult result = runCli({"merge", tablePath, dir.path("euc.po"), "--rows", "-"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // Fuzzy (IDS_SAVE), untranslated (IDS_NEW) and obsolete (IDS_GONE) entries give nothing;
    // the plural entry gives its first form.
    EXPECT_EQ(rowsListed(result),
              "\"   1\",\"全置\",\"IDS_OPEN\",\"訳 開く\",\"開く\"\r\n"
              "\"   2\",\"\",\"IDS_SAVE\",\"表を保存\",\"\"\r\n"
              "\"   3\",\"全置\",\"IDS_FILES\",\"訳 %d file\",\"%d file\"\r\n"
              "\"   4\",\"\",\"IDS_GONE\",\"消える\",\"\"\r\n"
              "\"   5\",\"\",\"IDS_NEW\",\"新しい\",\"\"\r\n");
    EXPECT_EQ(result.err, "読込：2 同一：0 全置換：2 部分置換：0 追加：0\n");
}

// A template of the table's texts, every msgstr filled by msgen and changed by msgfilter, dropped
// back: each row gets exactly the filled text.
TEST(GettextTools, ATemplateFilledByMsgenAndMsgfilterGivesEachRowTheFilledText)
{
    if (!haveGettextTools()) {
        GTEST_SKIP() << "gettext's tools are not installed (scripts/install-deps.sh --test)";
    }
    const TempDir dir;
    const Entries rows = {{"IDS_A", "表示 max"},
                          {"IDS_B", "say \"hi\"\tthen \\ go"},
                          {"IDS_C", "そのまま"},
                          {"IDS_D", "予定表 x"}};
    dir.write("table.c", cSource(rows));
    ASSERT_TRUE(runIn(dir, std::string(kTemplate) +
                               " -o table.pot table.c && msgen table.pot -o en.po && "
                               "msgfilter --keep-header -i en.po -o filled.po sed -e 's/x/X/g'"));

    const CliResult result = runCli({"merge", table(dir, rows), dir.path("filled.po"), "--rows", "-"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(rowsListed(result),
              "\"   1\",\"全置\",\"IDS_A\",\"表示 maX\",\"表示 max\"\r\n"
              "\"   2\",\"同一\",\"IDS_B\",\"say \"\"hi\"\"\tthen \\ go\",\"\"\r\n"
              "\"   3\",\"同一\",\"IDS_C\",\"そのまま\",\"\"\r\n"
              "\"   4\",\"全置\",\"IDS_D\",\"予定表 X\",\"予定表 x\"\r\n");
}

}  // namespace
}  // namespace quillane::test
