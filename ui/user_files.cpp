// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/user_files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace quillane {

namespace {

// Works out where the settings file and the exit backup go, and makes their folders.
// currentProgramPlace() gathers the facts from the running process; userFilesFor() decides from
// those facts alone, and createUserFolders() takes the paths that result.
std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// An XDG base folder: the variable's value when it is an absolute path, else the default
// below the home folder.
std::string baseFolder(const std::string& variable, const std::string& home, const char* defaultBelowHome)
{
    // An empty value fails this test too, so unset, empty and relative values all take the
    // default.
    if (variable.starts_with('/')) {
        return variable;
    }
    return home + defaultBelowHome;
}

}  // namespace

UserFiles userFilesIn(const std::string& folder)
{
    return {folder + "quillane.ini", folder + "backup.str"};
}

bool runsInstalled(const ProgramPlace& place)
{
    const std::string& folder = place.executableFolder;
    // The closing slash matters: "/usr/bin/" matches, "/usrdata/" does not.
    return !place.folderIsTheUsers || folder.starts_with("/usr/") || folder.starts_with("/opt/");
}

UserFiles userFilesFor(const ProgramPlace& place)
{
    if (!runsInstalled(place)) {
        return userFilesIn(place.executableFolder);
    }
    return {baseFolder(place.configHome, place.home, "/.config") + "/quillane/quillane.ini",
            baseFolder(place.stateHome, place.home, "/.local/state") + "/quillane/backup.str"};
}

ProgramPlace currentProgramPlace(const std::string& executableFolder)
{
    ProgramPlace place;
    place.executableFolder = executableFolder;
    struct stat status {};
    // When stat fails, the folder counts as not the user's, and so the program as installed.
    place.folderIsTheUsers = ::stat(executableFolder.c_str(), &status) == 0 && status.st_uid == ::getuid();
    place.home = environmentValue("HOME");
    // Without HOME, the user database names the home folder; if that fails too, home stays empty.
    if (place.home.empty()) {
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
            place.home = user->pw_dir;
        }
    }
    place.configHome = environmentValue("XDG_CONFIG_HOME");
    place.stateHome = environmentValue("XDG_STATE_HOME");
    return place;
}

void createUserFolders(const UserFiles& files)
{
    for (const std::string& file : {files.settingsPath, files.backupPath}) {
        // Each missing folder on the way, from the outermost in.
        const std::filesystem::path folder = std::filesystem::path(file).parent_path();
        std::filesystem::path partial;
        // For /home/u/.config this tries /, /home, /home/u, then /home/u/.config. mkdir fails on a
        // folder that exists and leaves its mode alone, so the result is not checked.
        for (const std::filesystem::path& part : folder) {
            partial /= part;
            ::mkdir(partial.c_str(), 0700);
        }
    }
}

}  // namespace quillane
