// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_setup.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>

#include <filesystem>

#include "ui/failure_report.h"

namespace quillane {

std::string executableFolder()
{
    std::error_code error;
    // The error_code overload reports a failed read through error instead of throwing, which leads
    // to Qt's own path below.
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/";
    }
    // A link to /opt/app/bin/prog gives /opt/app/bin/, as parent_path() drops the file name and
    // the slash before it.
    return executable.parent_path().string() + "/";
}

WindowSetup WindowSetup::forProgram()
{
    WindowSetup setup;
    const ProgramPlace place = currentProgramPlace(executableFolder());
    setup.files = userFilesFor(place);
    if (runsInstalled(place)) {
        createUserFolders(setup.files);
    }
    setup.runFileDialog = [](QFileDialog& dialog) -> std::optional<QString> {
        // An accepted dialog with no selection counts as a cancel, so constFirst() below is never
        // called on an empty list.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return dialog.selectedFiles().constFirst();
    };
    setup.reportFailure = showFailureBox;
    return setup;
}

}  // namespace quillane
