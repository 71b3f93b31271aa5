#pragma once

#include <string>
#include <vector>

#include "files/entry_list.h"

namespace quillane {

class Feedback;
class TextComparison;

// Reads the files of one drop as the window reads them and folds them, in their order, into
// one combined list. A failure names its file; a pipe or standard input is read once into
// memory first.
EntryList readDrop(const std::vector<std::string>& paths, const TextComparison& comparison,
                   Feedback& feedback);

}  // namespace quillane
