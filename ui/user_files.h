// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quillane {

// Where the window keeps its settings file and its exit backup.
struct UserFiles {
    std::string settingsPath;  // quillane.ini
    std::string backupPath;    // backup.str
};

// Both files in one folder (ending with "/").
UserFiles userFilesIn(const std::string& folder);

// What decides where the user's files go, as the running process finds it.
struct ProgramPlace {
    std::string executableFolder;   // ending with "/"
    bool folderIsTheUsers = false;  // the folder belongs to the user who runs the program
    std::string home;               // the user's home folder
    std::string configHome;         // $XDG_CONFIG_HOME, empty when not set
    std::string stateHome;          // $XDG_STATE_HOME, empty when not set
};

// A program runs installed when its folder is not its user's, or lies under /usr or /opt
// (where root, who owns those folders, runs installed programs too). Otherwise it is a
// portable copy, the build folder say, and keeps both files beside itself.
bool runsInstalled(const ProgramPlace& place);

// Portable: both files in the executable's folder. Installed: quillane.ini in
// $XDG_CONFIG_HOME/quillane/ (default ~/.config) and backup.str in $XDG_STATE_HOME/quillane/
// (default ~/.local/state); a variable that is empty or not an absolute path counts as not set.
UserFiles userFilesFor(const ProgramPlace& place);

// The place of the running program.
ProgramPlace currentProgramPlace(const std::string& executableFolder);

// Creates the folders of the files that are missing, readable by their user alone. What
// cannot be created is left to the writes at exit, which report it.
void createUserFolders(const UserFiles& files);

}  // namespace quillane
