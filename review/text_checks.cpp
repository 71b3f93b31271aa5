#include "review/text_checks.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "review/text_tokens.h"

namespace quillane {

namespace {

// Blanks at the ends of a text: space, tab and the ideographic space U+3000.
bool startsWithBlank(std::string_view text)
{
    return text.starts_with(' ') || text.starts_with('\t') || text.starts_with("\u3000");
}

bool endsWithBlank(std::string_view text)
{
    return text.ends_with(' ') || text.ends_with('\t') || text.ends_with("\u3000");
}

// Accelerators are the same when their characters are, ASCII letters in either case.
bool sameAccelerator(std::string_view a, std::string_view b)
{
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
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&same](const TextToken& x, const TextToken& y) { return same(x.text, y.text); });
}

// "-" before each token only `previous` has and "+" before each only `current` has, counting
// repeats; empty when both hold the same tokens in any order.
template <typename Same>
std::string tokenDifference(const std::vector<TextToken>& previous, const std::vector<TextToken>& current,
                            Same same)
{
    std::vector<bool> paired(current.size(), false);
    std::string gone;
    for (const TextToken& token : previous) {
        std::size_t match = 0;
        while (match < current.size() && (paired[match] || !same(current[match].text, token.text))) {
            ++match;
        }
        if (match < current.size()) {
            paired[match] = true;
        } else {
            gone.append(gone.empty() ? "" : " ").append("-").append(token.text);
        }
    }
    std::string detail = gone;
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (!paired[i]) {
            detail.append(detail.empty() ? "" : " ").append("+").append(current[i].text);
        }
    }
    return detail;
}

bool sameText(std::string_view a, std::string_view b)
{
    return a == b;
}

std::vector<TextToken> unnumberedConversions(const std::vector<TextToken>& placeholders)
{
    std::vector<TextToken> conversions;
    std::copy_if(placeholders.begin(), placeholders.end(), std::back_inserter(conversions),
                 [](const TextToken& token) { return token.takesNextArgument; });
    return conversions;
}

std::optional<std::string> formatDifference(std::string_view previous, std::string_view current)
{
    const std::vector<TextToken> before = placeholdersOf(previous);
    const std::vector<TextToken> after = placeholdersOf(current);
    std::string detail = tokenDifference(before, after, sameText);
    if (!detail.empty()) {
        return detail;
    }
    if (!sameSequence(unnumberedConversions(before), unnumberedConversions(after), sameText)) {
        return "order";
    }
    return std::nullopt;
}

std::optional<std::string> escapeDifference(std::string_view previous, std::string_view current)
{
    std::string detail = tokenDifference(escapesOf(previous), escapesOf(current), sameText);
    return detail.empty() ? std::nullopt : std::optional(detail);
}

std::optional<std::string> acceleratorDifference(std::string_view previous, std::string_view current)
{
    const std::vector<TextToken> before = acceleratorsOf(previous);
    const std::vector<TextToken> after = acceleratorsOf(current);
    if (sameSequence(before, after, sameAccelerator)) {
        return std::nullopt;
    }
    std::string detail = tokenDifference(before, after, sameAccelerator);
    return detail.empty() ? "order" : detail;
}

std::optional<std::string> blankDifference(std::string_view previous, std::string_view current)
{
    std::string detail;
    if (startsWithBlank(previous) != startsWithBlank(current)) {
        detail = "leading";
    }
    if (endsWithBlank(previous) != endsWithBlank(current)) {
        detail.append(detail.empty() ? "" : " ").append("trailing");
    }
    return detail.empty() ? std::nullopt : std::optional(detail);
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
    return {};
}

std::vector<Finding> checkChangedText(std::string_view previous, std::string_view current)
{
    std::vector<Finding> findings;
    const auto add = [&findings](Check check, std::optional<std::string> detail) {
        if (detail) {
            findings.push_back({check, std::move(*detail)});
        }
    };
    add(Check::Format, formatDifference(previous, current));
    add(Check::Escape, escapeDifference(previous, current));
    add(Check::Accelerator, acceleratorDifference(previous, current));
    add(Check::Blank, blankDifference(previous, current));
    return findings;
}

}  // namespace quillane
