// SPDX-License-Identifier: GPL-3.0-or-later
// Reads any bytes as an STR file. Besides running clean under the sanitizers, the entries read
// must survive the STR form: written out in canonical form (here the clipboard's STR form,
// which shares the writer's lines) and read back, they give the same lines. The first byte
// also gives a block size of 1 to 64 bytes to read the file in once more: refills, a buffer
// that grows for a long line and line ends split between blocks must give the same entries.

#include <cstddef>
#include <cstdint>

#include "files/entry_list.h"
#include "files/str_file.h"
#include "fuzz_support.h"
#include "support/str_entries.h"
#include "table/clipboard_text.h"
#include "table/row_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quillane;
    static fuzz::MemoryFile file;
    if (size == 0) {
        return 0;
    }
    const CodePage& codePage = fuzz::codePageFor(data[0]);
    file.assign(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

    EntryList entries;
    test::appendStrEntries(file.path(), entries, codePage);
    const auto checkSameAsEntries = [&entries](const EntryList& other) {
        FUZZ_CHECK(other.count() == entries.count());
        for (std::size_t i = 0; i < entries.count(); ++i) {
            FUZZ_CHECK(other.lineAt(i) == entries.lineAt(i));
        }
    };
    EntryList inSmallBlocks;
    test::appendStrEntries(file.path(), inSmallBlocks, codePage, 1 + data[0] / 4);
    checkSameAsEntries(inSmallBlocks);

    RowTable table(codePage);
    for (std::size_t i = 0; i < entries.count(); ++i) {
        table.append(std::string(entries.idAt(i)), std::string(entries.textAt(i))).selected = true;
    }
    file.assign(copySelectedRows(table, CopyForm::Str));
    EntryList again;
    test::appendStrEntries(file.path(), again, codePage);
    checkSameAsEntries(again);
    return 0;
}
