#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// What a changed text may have broken that a program using it relies on, in the order the
// checks run.
enum class Check : std::uint8_t {
    Format,       // the placeholders differ
    Escape,       // the number of "\n", "\r" or "\t" differs
    Accelerator,  // the accelerator characters differ
    Blank,        // leading or trailing blanks came or went
};

// The check's name in reports for scripts: "format", "escape", "accelerator", "blank".
std::string_view checkName(Check check);

struct Finding {
    Check check;
    // What differs: the tokens only the previous text has, each after "-", then those only the
    // current text has, each after "+", separated by spaces ("-%s +%d", "-\n"); "order" when the
    // tokens are the same but in another order; for blanks "leading", "trailing" or both.
    std::string detail;
};

// The findings of a text that replaced `previous` by `current`, both UTF-8, in check order.
std::vector<Finding> checkChangedText(std::string_view previous, std::string_view current);

}  // namespace quillane
