// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string_view>

#include "platform/code_page.h"

namespace quillane {

// Table bytes shown in the window or put on the clipboard: decoded from the code page.
inline QString toQString(const CodePage& codePage, std::string_view bytes)
{
    std::u16string text = codePage.decode(bytes);
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace quillane
