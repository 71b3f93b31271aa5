// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "review/text_checks.h"
#include "review/text_tokens.h"

namespace quillane {
namespace {

std::string findingsText(std::string_view previous, std::string_view current)
{
    std::string text;
    for (const Finding& finding : checkChangedText(previous, current)) {
        text.append(text.empty() ? "" : " | ")
            .append(checkName(finding.check))
            .append(": ")
            .append(finding.detail);
    }
    return text;
}

TEST(TextChecks, FindWhatAChangeBroke)
{
    struct Case {
        const char* previous;
        const char* current;
        const char* findings;
    };
    const Case cases[] = {
        {"%s: 数値の接尾辞", "ノルウェー・クローネ 左辺値が", "format: -%s"},
        {"100%% done", "100% 完了", ""},      // "%%" is a percent sign, "% " text
        {"%1$s %2$s", "%2$s %1$s", ""},       // numbered arguments may move
        {"%s %d", "%d %s", "format: order"},  // unnumbered ones may not
        {"%s %d", "%s %s", "format: -%d +%s"},
        {"%-08.3lf %I64d %*.*s", "%I64d %*.*s %-08.3lf", "format: order"},
        {"%1 of %2", "%2 の %1", ""},  // numbered placeholders
        {"%10 files", "%1 files", "format: -%10 +%1"},
        {"{0} {name}", "{name} {0}", ""},
        {"{0}", "{{0}}", "format: -{0}"},  // doubled braces are literal
        {"{0,-8:N2} left", "{0,-8:N2} 残り", ""},
        {"{0:N}", "{0:N", "format: -{0:N}"},  // a placeholder cut by a pair
        {"%", "%d", "format: +%d"},
        {"Line\\nnext", "行\\n次", ""},
        {"Line\\nnext", "行 次", "escape: -\\n"},
        {"a\\\\nb", "a b", ""},    // "\\" then "n": no escape
        {"\\\\\\n", "\\n", ""},    // "\\" then "\n"
        {"a\\", "a", ""},          // a backslash at the end escapes nothing
        {"\\t\\r", "\\r\\t", ""},  // counts, not order
        {"表\\n", "表n", "escape: -\\n"},
        {"ソn", "ソ\\n", "escape: +\\n"},  // decoded: no backslash inside "ソ"
        {"&File", "ファイル(&F)", ""},
        {"&File", "ファイル", "accelerator: -&F"},
        {"Save && &Exit", "保存 && 終了(&e)", ""},  // letters in either case
        {"&Open &Save", "&Save &Open", "accelerator: order"},
        {"a & b", "a と b", ""},  // "&" before a space is text
        {"x&", "x", ""},          // and so is one at the end
        {"&&&File", "ファイル(&F)", ""},
        {"&アイテム", "&イ", "accelerator: -&ア +&イ"},
        {" x", "x", "blank: leading"},
        {"x\t", "x　", ""},  // tab and ideographic space are both blanks
        {" x ", "x", "blank: leading trailing"},
        {"x", "x ", "blank: trailing"},
        {"%s\\n ", "\\n", "format: -%s | blank: trailing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findingsText(c.previous, c.current), c.findings) << c.previous << " -> " << c.current;
    }
}

TEST(TextChecks, ListTheTokensOfTheDetailOneByOne)
{
    const std::vector<Finding> findings = checkChangedText("{0:yyyy MM} %s %s &F", "%d {0} %s");
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].detail, "-{0:yyyy MM} -%s +%d +{0}");
    EXPECT_EQ(findings[0].gone, std::vector<std::string>({"{0:yyyy MM}", "%s"}));
    EXPECT_EQ(findings[0].added, std::vector<std::string>({"%d", "{0}"}));
    EXPECT_EQ(findings[1].gone, std::vector<std::string>({"&F"}));
    EXPECT_TRUE(findings[1].added.empty());

    const std::vector<Finding> words = checkChangedText(" %s %d", "%d %s");
    ASSERT_EQ(words.size(), 2u);  // "order" and "leading"
    for (const Finding& word : words) {
        EXPECT_TRUE(word.gone.empty() && word.added.empty()) << word.detail;
    }
}

// The scanner takes, at each place, the first of the forms that matches there, as this regular
// expression of them does: random texts of the characters that matter give the same tokens.
TEST(TextTokens, PlaceholdersAgreeWithTheirRegularExpression)
{
    const std::regex form(
        R"(%%|%(?:[1-9][0-9]*\$)?[-+#0']*(?:[0-9]+|\*)?(?:\.(?:[0-9]+|\*))?(?:hh|h|ll|l|L|q|j|z|Z|t|I64|I32|I)?[diouxXeEfFgGaAcCsSpn]|%[1-9][0-9]?|\{\{|\}\}|\{[0-9]+(?:,-?[0-9]+)?(?::[^{}]*)?\}|\{[A-Za-z_][A-Za-z0-9_]*\})");
    const std::string alphabet = "%%%{{}}$.*-+#0'12369hlLqjzZtI64sdnx,:aA_ ";
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (std::size_t n = random() % 12; n > 0; --n) {
            text += alphabet[random() % alphabet.size()];
        }
        std::vector<std::string> expected;
        for (std::size_t at = 0; at < text.size();) {
            std::smatch match;
            const std::string rest = text.substr(at);
            if (std::regex_search(rest, match, form, std::regex_constants::match_continuous)) {
                const std::string token = match.str();
                if (token != "%%" && token != "{{" && token != "}}") {
                    expected.push_back(token);
                }
                at += token.size();
            } else {
                ++at;
            }
        }
        std::vector<std::string> found;
        for (const TextToken& token : placeholdersOf(text)) {
            found.emplace_back(token.text);
        }
        ASSERT_EQ(found, expected) << text;
    }
}

}  // namespace
}  // namespace quillane
