// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "cli/terminal_feedback.h"

namespace quillane {
namespace {

// An ID with an escape sequence or another control character must not act on the terminal
// that shows the progress line.
TEST(TerminalText, ShowsEachControlCharacterAsAQuestionMark)
{
    EXPECT_EQ(terminalText("\x1b[2J\x07IDS_A\r\n\t\x7f"), "?[2J?IDS_A????");
    EXPECT_EQ(terminalText("\xc2\x9b"
                           "31m\xc2\x85"),
              "?31m?");                                                         // C1: CSI, NEL
    EXPECT_EQ(terminalText("表示 \xc2\xa0\xc3\xa9"), "表示 \xc2\xa0\xc3\xa9");  // printable, kept
}

}  // namespace
}  // namespace quillane
