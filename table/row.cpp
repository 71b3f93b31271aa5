#include "table/row.h"

#include <cstdio>

#include "platform/code_page.h"

namespace quillane {

std::string_view statusWordUtf8(RowStatus status)
{
    switch (status) {
    case RowStatus::Identical:
        return "同一";
    case RowStatus::Replaced:
        return "全置";
    case RowStatus::Partial:
        return "部置";
    case RowStatus::Added:
        return "追加";
    case RowStatus::None:
        break;
    }
    return "";
}

StatusWords encodeStatusWords(const CodePage& codePage)
{
    StatusWords words;
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = codePage.fromUtf8(statusWordUtf8(static_cast<RowStatus>(i)));
    }
    return words;
}

std::string formatRowNumber(std::int32_t number)
{
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%4d", number);
    return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace quillane
