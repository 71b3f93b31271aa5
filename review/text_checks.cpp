// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/text_checks.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

#include "review/text_tokens.h"

namespace quillane {

namespace {

// Blanks at the ends of a text: space, tab and the ideographic space U+3000.
bool startsWithBlank(std::string_view text)
{
    // U+3000 takes three bytes in UTF-8, so it is compared as a string and not as one char.
    return text.starts_with(' ') || text.starts_with('\t') || text.starts_with("\u3000");
}

bool endsWithBlank(std::string_view text)
{
    return text.ends_with(' ') || text.ends_with('\t') || text.ends_with("\u3000");
}

// Accelerators are the same when their characters are, ASCII letters in either case.
bool sameAccelerator(std::string_view a, std::string_view b)
{
    // With both ends given, std::equal is false for texts of different length. The bytes of a
    // multi-byte UTF-8 character all lie outside "A" to "Z", so lower() leaves them alone and such
    // characters match only when identical.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
        };
        return lower(x) == lower(y);
    });
}

template <typename Same>
bool sameSequence(const std::vector<TextToken>& a, const std::vector<TextToken>& b, Same same)
{
    // Sequences of different length are never the same, so a repeated or dropped token counts as a
    // difference here too.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&same](const TextToken& x, const TextToken& y) { return same(x.text, y.text); });
}

// The finding of a check whose tokens differ: those only `previous` has and those only
// `current` has, counting repeats, each in its text's order; nothing when both hold the same
// tokens in any order. The detail lists them, "-" before each gone one, "+" before each added.
template <typename Same>
std::optional<Finding> tokenDifference(Check check, const std::vector<TextToken>& previous,
                                       const std::vector<TextToken>& current, Same same)
{
    // Each token of `previous` takes the first equal token of `current` that is still unpaired.
    // Pairing a token once is what counts repeats: from "%s %s" to "%s", the first "%s" takes the
    // only partner and the second ends up in `gone`.
    Finding finding{check};
    std::vector<bool> paired(current.size(), false);
    for (const TextToken& token : previous) {
        std::size_t match = 0;
        while (match < current.size() && (paired[match] || !same(current[match].text, token.text))) {
            ++match;
        }
        if (match < current.size()) {
            paired[match] = true;
        } else {
            finding.gone.emplace_back(token.text);
        }
    }
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (!paired[i]) {
            // Copied into strings, since a token is only a view into the scanned text and the
            // finding may outlive it.
            finding.added.emplace_back(current[i].text);
        }
    }
    if (finding.gone.empty() && finding.added.empty()) {
        return std::nullopt;
    }
    // With "%s" gone and "%d" added, the detail becomes "-%s +%d".
    for (const auto& [sign, tokens] : {std::pair("-", &finding.gone), std::pair("+", &finding.added)}) {
        for (const std::string& token : *tokens) {
            finding.detail.append(finding.detail.empty() ? "" : " ").append(sign).append(token);
        }
    }
    return finding;
}

bool sameText(std::string_view a, std::string_view b)
{
    return a == b;
}

std::vector<TextToken> unnumberedConversions(const std::vector<TextToken>& placeholders)
{
    std::vector<TextToken> conversions;
    // Numbered and brace placeholders name their argument, so a translation may move them freely;
    // these conversions are the ones whose order matters.
    std::copy_if(placeholders.begin(), placeholders.end(), std::back_inserter(conversions),
                 [](const TextToken& token) { return token.takesNextArgument; });
    return conversions;
}

std::optional<Finding> formatDifference(std::string_view previous, std::string_view current)
{
    const std::vector<TextToken> before = placeholdersOf(previous);
    const std::vector<TextToken> after = placeholdersOf(current);
    // The tokens are compared first without regard to order, so the order check below runs only
    // when both texts hold the same ones. From "%s %d" to "%d %s" nothing is gone or added, yet
    // each conversion would take the other's argument: "order". From "{0} {1}" to "{1} {0}" there
    // is no finding.
    if (std::optional<Finding> finding = tokenDifference(Check::Format, before, after, sameText)) {
        return finding;
    }
    if (!sameSequence(unnumberedConversions(before), unnumberedConversions(after), sameText)) {
        return Finding{Check::Format, "order"};
    }
    return std::nullopt;
}

std::optional<Finding> escapeDifference(std::string_view previous, std::string_view current)
{
    // Only the number of each escape counts: a text whose "\n" and "\t" change places has no
    // finding.
    return tokenDifference(Check::Escape, escapesOf(previous), escapesOf(current), sameText);
}

std::optional<Finding> acceleratorDifference(std::string_view previous, std::string_view current)
{
    const std::vector<TextToken> before = acceleratorsOf(previous);
    const std::vector<TextToken> after = acceleratorsOf(current);
    // Unlike placeholders, accelerators must keep their order, since they are told apart only by
    // their place in the text. "&File" to "&file" passes.
    if (sameSequence(before, after, sameAccelerator)) {
        return std::nullopt;
    }
    // No difference here means the same accelerators in another sequence, as from "&F &E" to "&E
    // &F", so order is all that is left to report.
    std::optional<Finding> finding = tokenDifference(Check::Accelerator, before, after, sameAccelerator);
    return finding ? finding : Finding{Check::Accelerator, "order"};
}

std::optional<Finding> blankDifference(std::string_view previous, std::string_view current)
{
    std::string detail;
    // Only whether a blank stands at the end is compared, not which or how many: a leading space
    // that becomes a tab passes. A text that is a single space has a blank at both ends, so
    // replacing it by "a" gives "leading trailing".
    if (startsWithBlank(previous) != startsWithBlank(current)) {
        detail = "leading";
    }
    if (endsWithBlank(previous) != endsWithBlank(current)) {
        detail.append(detail.empty() ? "" : " ").append("trailing");
    }
    return detail.empty() ? std::nullopt : std::optional(Finding{Check::Blank, detail});
}

}  // namespace

std::string_view checkName(Check check)
{
    switch (check) {
        case Check::Format:
            return "format";
        case Check::Escape:
            return "escape";
        case Check::Accelerator:
            return "accelerator";
        case Check::Blank:
            return "blank";
    }
    // Reached only for a value that is none of the enumerators above.
    return {};
}

std::vector<Finding> checkChangedText(std::string_view previous, std::string_view current)
{
    // The order of these calls is the order of the findings. The array takes its size from
    // kChecks: a call too many does not compile, but a missing one leaves an empty slot and its
    // check is silently skipped.
    std::array<std::optional<Finding>, kChecks.size()> checked = {
        formatDifference(previous, current), escapeDifference(previous, current),
        acceleratorDifference(previous, current), blankDifference(previous, current)};
    std::vector<Finding> findings;
    for (std::optional<Finding>& finding : checked) {
        if (finding) {
            findings.push_back(std::move(*finding));
        }
    }
    return findings;
}

}  // namespace quillane
