// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/utf8_row.h"

#include "platform/code_page.h"
#include "platform/failure.h"
#include "table/row.h"

namespace quillane {

namespace {

std::string convert(std::string_view bytes, const Row& row, const CodePage& codePage)
{
    std::optional<std::string> utf8 = codePage.toUtf8IfDecodable(bytes);
    if (!utf8) {
        throw undecodableRowFailure(codePage.toUtf8(row.id));
    }
    return std::move(*utf8);
}

}  // namespace

Utf8Row toUtf8Row(const Row& row, const CodePage& codePage)
{
    return {.id = convert(row.id, row, codePage),
            .text = convert(row.text, row, codePage),
            .previous = convert(row.previous, row, codePage),
            .status = statusWordUtf8(row.status)};
}

}  // namespace quillane
