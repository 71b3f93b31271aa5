// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <future>
#include <string>
#include <thread>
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

// The dropped files do not depend on the table: they are read and combined on a second core
// while the table loads, with a code page and comparison of their own (those are not shared
// between threads). When no thread can be started, the constructor reads them itself.
class DropReading {
public:
    DropReading(std::vector<std::string> paths, int codePageNumber);
    // A reading that has not been waited for is left to run: when the table cannot be loaded
    // that is told at once, even when a dropped file is a pipe whose writer is still open.
    ~DropReading();
    DropReading(const DropReading&) = delete;
    DropReading& operator=(const DropReading&) = delete;

    // Waits for the combined list; a failure to read a dropped file is thrown here.
    EntryList combined();

private:
    std::future<EntryList> m_combined;
    std::thread m_thread;
};

}  // namespace quillane
