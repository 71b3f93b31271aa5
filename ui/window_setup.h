// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "ui/user_files.h"

class QFileDialog;
class QWidget;

namespace quillane {

// What the main window takes from its surroundings. The program uses forProgram(); the tests
// give a folder of their own, answer the file dialogs and record the failure boxes.
struct WindowSetup {
    // Where quillane.ini and backup.str are.
    UserFiles files;
    // Runs a file dialog: the chosen full path, or nothing when the user cancels.
    std::function<std::optional<QString>(QFileDialog& dialog)> runFileDialog;
    // Shows a failure: the box's caption and its text.
    std::function<void(QWidget* parent, const QString& caption, const QString& text)> reportFailure;
    // How often a long operation lets the window repaint, at most.
    int yieldIntervalMs = 16;

    // The user's files where the running program keeps them, the real dialogs and the real
    // failure box.
    static WindowSetup forProgram();
};

// The folder that holds the running executable, ending with "/"; independent of the current
// directory.
std::string executableFolder();

}  // namespace quillane
