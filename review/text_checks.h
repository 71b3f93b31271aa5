// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "table/row.h"

namespace quillane {

// The check's name in reports for scripts: "format", "escape", "accelerator", "blank".
std::string_view checkName(Check check);

struct Finding {
    Check check;
    // What differs: the tokens only the previous text has, each after "-", then those only the
    // current text has, each after "+", separated by spaces ("-%s +%d", "-\n"); "order" when the
    // tokens are the same but in another order; for blanks "leading", "trailing" or both.
    std::string detail = {};
    // The tokens the detail lists, one by one (a brace placeholder may hold a space): empty
    // when the detail is a word.
    std::vector<std::string> gone = {};
    std::vector<std::string> added = {};
};

// The findings of a text that replaced `previous` by `current`, both UTF-8, in check order.
std::vector<Finding> checkChangedText(std::string_view previous, std::string_view current);

}  // namespace quillane
