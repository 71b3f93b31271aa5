// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the value of any keyword line. The value must come back unchanged when it is written
// in quoted form and taken again, and a text that the code page keeps as it is must come back
// from its own quoted form.

#include <cstddef>
#include <cstdint>

#include "files/str_file.h"
#include "fuzz_support.h"
#include "support/str_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quillane;
    if (size == 0) {
        return 0;
    }
    const CodePage& codePage = fuzz::codePageFor(data[0]);
    const std::string_view line(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::string value = test::quotedValueOf(line, codePage);
    FUZZ_CHECK(codePage.survivesRoundTrip(value));
    FUZZ_CHECK(test::quotedValueOf(strValueLine(value), codePage) == value);

    if (codePage.survivesRoundTrip(line)) {
        FUZZ_CHECK(test::quotedValueOf(strIdLine(line), codePage) == line);
    }
    return 0;
}
