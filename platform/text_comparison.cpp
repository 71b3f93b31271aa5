#include "platform/text_comparison.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <algorithm>

#include "platform/code_page.h"
#include "platform/failure.h"

namespace quillane {

namespace {

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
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

std::string TextComparison::foldKey(std::string_view text) const
{
    if (m_codePage.isAsciiCompatible() && isAscii(text)) {
        std::string key(text);
        for (char& c : key) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c + ('a' - 'A'));
            }
        }
        return key;
    }
    return utf16ToUtf8(foldCase(m_codePage.decode(text)));
}

bool TextComparison::equalIgnoringCase(std::string_view a, std::string_view b) const
{
    return foldKey(a) == foldKey(b);
}

std::string TextComparison::sortKey(std::string_view text) const
{
    const std::u16string folded = foldCase(m_codePage.decode(text));
    const auto length16 = static_cast<int32_t>(folded.size());
    std::string key(folded.size() * 4 + 16, '\0');
    int32_t length = ucol_getSortKey(m_collator, folded.data(), length16, reinterpret_cast<uint8_t*>(key.data()),
                                     static_cast<int32_t>(key.size()));
    if (length > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<std::size_t>(length));
        length = ucol_getSortKey(m_collator, folded.data(), length16, reinterpret_cast<uint8_t*>(key.data()), length);
    }
    key.resize(static_cast<std::size_t>(length));
    // The collation key ends with its only zero byte, so appending the folded text keeps
    // the collation order and breaks its ties by code point (UTF-8 sorts as code points do).
    key += utf16ToUtf8(folded);
    return key;
}

int TextComparison::compare(std::string_view a, std::string_view b) const
{
    return sortKey(a).compare(sortKey(b));
}

}  // namespace quillane
