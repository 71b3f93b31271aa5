#include "review/row_search.h"

#include <algorithm>

#include "platform/code_page.h"

namespace quillane {

TextSearch::TextSearch(std::string_view needle, const CodePage& codePage)
    : m_codePage(codePage), m_needle(codePage.fromUtf8(needle))
{
    // A character the code page cannot hold comes out as "?": such a needle is in no text,
    // whatever question marks the texts have.
    m_encodable =
        std::count(m_needle.begin(), m_needle.end(), '?') == std::count(needle.begin(), needle.end(), '?');
    m_codePage.upperCase(m_needle);
}

bool TextSearch::occursIn(const Row& row) const
{
    return occursIn(row.id) || occursIn(row.text) || occursIn(row.previous);
}

bool TextSearch::occursIn(std::string_view text) const
{
    if (!m_encodable) {
        return false;
    }
    m_upper.assign(text);
    m_codePage.upperCase(m_upper);
    return m_codePage.find(m_upper, m_needle) != std::string::npos;
}

}  // namespace quillane
