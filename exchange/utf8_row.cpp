// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/utf8_row.h"

#include "platform/code_page.h"
#include "platform/failure.h"
#include "table/row.h"

namespace quillane {

namespace {

void convert(std::string_view bytes, const Row& row, const CodePage& codePage, std::string& out)
{
    out.clear();
    if (!codePage.appendUtf8IfDecodable(bytes, out)) {
        // The ID is converted afresh for the message, because the bytes that failed may be the
        // ID's own.
        throw undecodableRowFailure(codePage.toUtf8(row.id));
    }
}

}  // namespace

void convertRow(const Row& row, const CodePage& codePage, Utf8Row& out)
{
    // A failure part way leaves `out` with strings of two rows mixed, so it must not be used after
    // a throw.
    convert(row.id, row, codePage, out.id);
    convert(row.text, row, codePage, out.text);
    convert(row.previous, row, codePage, out.previous);
    out.status = statusWordUtf8(row.status);
}

}  // namespace quillane
