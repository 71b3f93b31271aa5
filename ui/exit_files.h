// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "ui/user_files.h"

namespace quillane {

class Feedback;
class RowTable;

// What the window leaves behind at the end of its run: the exit backup (the whole table) and the
// file names the two dialogs remember in the settings file, read at start and written back at
// exit.
class ExitFiles {
public:
    // Reads the remembered file names.
    explicit ExitFiles(UserFiles files);

    // The dialogs' file names as the settings file gave them at start.
    const std::string& rememberedOpenFile() const { return m_rememberedOpenFile; }
    const std::string& rememberedSaveFile() const { return m_rememberedSaveFile; }

    // Writes the backup of `table`, then the dialogs' file names as they are now. Every end of
    // the program that the process sees calls this (the window's destruction, and an exit that
    // skips it), and only the first call writes. A failure is thrown; when the backup fails,
    // the settings are not written.
    void write(const RowTable& table, const std::string& openFile, const std::string& saveFile,
               Feedback& feedback);

private:
    UserFiles m_files;
    std::string m_rememberedOpenFile;
    std::string m_rememberedSaveFile;
    bool m_written = false;
};

}  // namespace quillane
