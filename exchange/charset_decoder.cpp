// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/charset_decoder.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include "platform/code_page.h"
#include "platform/failure.h"
#include "platform/text_length.h"

namespace quillane {

// Turns bytes of a named character set into UTF-8 through an ICU converter, opened here and closed
// in the destructor. The stop callback makes malformed bytes an error instead of substitute
// characters, so toUtf8 returns false and leaves its output untouched. The converter holds state,
// so two threads must not share an object, although toUtf8 is const.
CharsetDecoder::CharsetDecoder(std::string_view charset) : m_charset(charset)
{
    UErrorCode error = U_ZERO_ERROR;
    m_converter = ucnv_open(m_charset.c_str(), &error);
    if (U_SUCCESS(error)) {
        ucnv_setToUCallBack(m_converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    }
    if (U_FAILURE(error)) {
        ucnv_close(m_converter);
        throw unknownCharsetFailure(charset);
    }
}

CharsetDecoder::~CharsetDecoder()
{
    ucnv_close(m_converter);
}

bool CharsetDecoder::toUtf8(std::string_view bytes, std::string& utf8) const
{
    ensureTextLength(bytes.size());
    std::u16string text(bytes.size(), u'\0');  // a character takes at least as many bytes as units
    ucnv_resetToUnicode(m_converter);
    UErrorCode error = U_ZERO_ERROR;
    // A result that fills the buffer leaves no room for a terminating zero; ICU reports that as a
    // warning, which U_FAILURE does not count.
    const int32_t length = ucnv_toUChars(m_converter, text.data(), static_cast<int32_t>(text.size()),
                                         bytes.data(), static_cast<int32_t>(bytes.size()), &error);
    if (U_FAILURE(error)) {
        return false;
    }
    text.resize(static_cast<std::size_t>(length));
    utf8 = utf16ToUtf8(text);
    return true;
}

}  // namespace quillane
