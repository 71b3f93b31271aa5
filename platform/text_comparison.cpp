#include "platform/text_comparison.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <numeric>

#include "platform/code_page.h"
#include "platform/failure.h"
#include "platform/feedback.h"

namespace quillane {

namespace {

constexpr std::size_t kStepsPerYield = 4096;

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

std::u16string foldCase(const std::u16string& text)
{
    std::u16string folded(text.size() * 3 + 1, u'\0');
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = u_strFoldCase(folded.data(), static_cast<int32_t>(folded.size()), text.data(),
                                         static_cast<int32_t>(text.size()), U_FOLD_CASE_DEFAULT, &error);
    folded.resize(U_SUCCESS(error) ? static_cast<std::size_t>(length) : 0);
    return folded;
}

}  // namespace

TextComparison::TextComparison(const CodePage& codePage, const std::string& locale) : m_codePage(codePage)
{
    UErrorCode error = U_ZERO_ERROR;
    m_collator = ucol_open(locale.empty() ? uloc_getDefault() : locale.c_str(), &error);
    if (U_FAILURE(error)) {
        throw Failure("照合順序を用意できません");
    }
    ucol_setStrength(m_collator, UCOL_TERTIARY);
}

TextComparison::~TextComparison()
{
    ucol_close(m_collator);
}

void TextComparison::appendFoldKey(std::string_view text, std::string& out) const
{
    if (m_codePage.isAsciiCompatible() && isAscii(text)) {
        std::transform(text.begin(), text.end(), std::back_inserter(out), asciiLower);
        return;
    }
    out += utf16ToUtf8(foldCase(m_codePage.decode(text)));
}

std::string TextComparison::foldKey(std::string_view text) const
{
    std::string key;
    appendFoldKey(text, key);
    return key;
}

bool TextComparison::equalIgnoringCase(std::string_view a, std::string_view b) const
{
    return foldKey(a) == foldKey(b);
}

int TextComparison::compare(std::string_view a, std::string_view b) const
{
    return compareFolded(foldKey(a), foldKey(b));
}

std::vector<std::uint32_t> TextComparison::sortedOrder(const std::vector<std::string_view>& texts,
                                                       Feedback* feedback) const
{
    std::size_t steps = 0;
    const auto tick = [&steps, feedback] {
        if (feedback != nullptr && ++steps % kStepsPerYield == 0) {
            feedback->yield();
        }
    };
    // Fold each text once; ICU then compares the folded UTF-8 directly and stops at the first
    // difference, which in entry lines is nearly always inside the ID.
    std::vector<std::string> keys;
    keys.reserve(texts.size());
    for (const std::string_view text : texts) {
        keys.push_back(foldKey(text));
        tick();
    }
    std::vector<std::uint32_t> order(texts.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        tick();
        return compareFolded(keys[a], keys[b]) < 0;
    });
    return order;
}

int TextComparison::compareFolded(std::string_view a, std::string_view b) const
{
    UErrorCode error = U_ZERO_ERROR;
    switch (ucol_strcollUTF8(m_collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                             static_cast<int32_t>(b.size()), &error)) {
    case UCOL_LESS:
        return -1;
    case UCOL_GREATER:
        return 1;
    case UCOL_EQUAL:
        break;
    }
    return a.compare(b);  // UTF-8 bytes order as their code points do
}

}  // namespace quillane
