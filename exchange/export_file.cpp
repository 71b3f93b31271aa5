// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/export_file.h"

#include <unicode/ustring.h>

#include <algorithm>

#include "exchange/export_header.h"
#include "exchange/po_writer.h"
#include "exchange/xliff_writer.h"
#include "platform/code_page.h"
#include "platform/file_writer.h"

namespace quillane {

namespace {

// `text` as valid UTF-8 whose control characters are U+FFFD, like its invalid bytes.
std::string printableUtf8(const std::string& text)
{
    // One UTF-16 unit per byte is room enough: a character of one to three bytes takes one unit,
    // one of four bytes two, and an invalid byte at most one U+FFFD.
    std::u16string units(text.size(), u'\0');
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8WithSub(units.data(), static_cast<int32_t>(units.size()), &length, text.data(),
                         static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &error);
    // A failed conversion gives an empty text. For "表.str", 7 bytes reserve 7 units and 5 remain.
    units.resize(U_SUCCESS(error) ? static_cast<std::size_t>(length) : 0);
    // No half of a surrogate pair lies in these ranges, so only whole characters are replaced.
    std::replace_if(
        units.begin(), units.end(), [](char16_t unit) { return unit < 0x20 || unit == 0x7F; }, u'\uFFFD');
    return utf16ToUtf8(units);
}

}  // namespace

void formatExport(ExchangeFormat format, const std::vector<const Row*>& rows, const ExportHeader& header,
                  const CodePage& codePage, const StrTextSink& write)
{
    // Cleaned before the format is chosen, so that each writer gets the same texts. A line end
    // left in the file name would start a new field in the PO header.
    const ExportHeader printable{.original = printableUtf8(header.original),
                                 .sourceLanguage = printableUtf8(header.sourceLanguage),
                                 .targetLanguage = printableUtf8(header.targetLanguage),
                                 .toolName = printableUtf8(header.toolName),
                                 .toolVersion = printableUtf8(header.toolVersion)};
    switch (format) {
        case ExchangeFormat::Po:
            formatPo(rows, printable, codePage, write);
            return;
        case ExchangeFormat::Xliff:
            formatXliff(XliffVersion::V1_2, rows, printable, codePage, write);
            return;
        case ExchangeFormat::Xliff2:
            formatXliff(XliffVersion::V2_0, rows, printable, codePage, write);
            return;
    }
}

void saveExport(const std::string& path, ExchangeFormat format, const std::vector<const Row*>& rows,
                const ExportHeader& header, const CodePage& codePage)
{
    AtomicFileWriter writer(path);
    formatExport(format, rows, header, codePage, [&writer](std::string_view bytes) { writer.write(bytes); });
    // Reached only when the whole export was written: a row that does not convert throws out of
    // formatExport, and the new file stays uncommitted.
    writer.commit();
}

}  // namespace quillane
