// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quillane {

// What an exchange file says about itself, in UTF-8.
struct ExportHeader {
    std::string original;        // the table's file name, without its folder
    std::string sourceLanguage;  // a language tag: "ja"
    std::string targetLanguage;  // empty when not given
    std::string toolName;        // the program that wrote the file
    std::string toolVersion;
};

}  // namespace quillane
