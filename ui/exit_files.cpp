// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/exit_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/failure.h"
#include "platform/settings_file.h"
#include "table/table_file.h"

namespace quillane {

namespace {

constexpr const char* kFileSection = "File Section";
constexpr const char* kOpenFileKey = "Last Openfile";
constexpr const char* kSaveFileKey = "Last Savefile";

// Before the exit backup is replaced, the one it replaces becomes "backup.str.1": a second
// window that closes after the first (or a run that loads nothing) does not destroy the
// backup of the window that closed before it. Only a regular file is kept so; anything else
// in the backup's place is left for the save to report. When it cannot be kept, the backup is
// not replaced either.
void keepPreviousBackup(const std::string& backupPath)
{
    struct stat status {};
    if (::lstat(backupPath.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        std::rename(backupPath.c_str(), (backupPath + ".1").c_str()) != 0) {
        throw Failure(fileErrorMessage(errno));
    }
}

// Writes a remembered file name unless this window left it alone and another window has
// changed it in the file since this one read it: two windows then keep each other's choices.
void rememberFileName(SettingsFile& settings, const char* key, const std::string& readAtStart,
                      const std::string& current)
{
    if (current != readAtStart || settings.read(kFileSection, key) == readAtStart) {
        settings.write(kFileSection, key, current);
    }
}

}  // namespace

ExitFiles::ExitFiles(UserFiles files) : m_files(std::move(files))
{
    const SettingsFile settings(m_files.settingsPath);
    m_rememberedOpenFile = settings.read(kFileSection, kOpenFileKey);
    m_rememberedSaveFile = settings.read(kFileSection, kSaveFileKey);
}

void ExitFiles::write(const RowTable& table, const std::string& openFile, const std::string& saveFile,
                      Feedback& feedback)
{
    if (std::exchange(m_written, true)) {
        return;
    }
    keepPreviousBackup(m_files.backupPath);
    saveTable(m_files.backupPath, table, feedback);
    SettingsFile settings(m_files.settingsPath);
    rememberFileName(settings, kOpenFileKey, m_rememberedOpenFile, openFile);
    rememberFileName(settings, kSaveFileKey, m_rememberedSaveFile, saveFile);
}

}  // namespace quillane
