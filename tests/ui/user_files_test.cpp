// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window keeps quillane.ini and backup.str: beside a portable copy, in the user's
// own folders when it runs installed.

#include <sys/stat.h>

#include <QTest>

#include "support/temp_dir.h"
#include "ui/user_files.h"

using quillane::ProgramPlace;
using quillane::UserFiles;

// Checks which paths userFilesFor picks for a program folder, its ownership and the user's
// folders, then has createUserFolders make the missing folders on disk. The table-driven test
// compares path strings only; the last test works in a temporary folder and reads back the modes.
// ProgramPlace travels through a QVariant as a test column, so it is declared as a metatype here,
// at global scope and ahead of its first use.
Q_DECLARE_METATYPE(ProgramPlace)

class UserFilesTest : public QObject {
    Q_OBJECT
private slots:
    void placeOfTheFiles_data()
    {
        QTest::addColumn<ProgramPlace>("place");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("backup");

        // A row that leaves out config and state stands for XDG variables that are not set.
        const auto place = [](const char* folder, bool owned, const char* home, const char* config = "",
                              const char* state = "") {
            return ProgramPlace{folder, owned, home, config, state};
        };
        QTest::newRow("build folder of its user") << place("/home/ann/quillane/build/ui/", true, "/home/ann")
                                                  << "/home/ann/quillane/build/ui/quillane.ini"
                                                  << "/home/ann/quillane/build/ui/backup.str";
        QTest::newRow("root in a folder of its own")
            << place("/root/portable/", true, "/root") << "/root/portable/quillane.ini"
            << "/root/portable/backup.str";
        // Without ownership the program's folder is passed over, and the defaults under the home
        // folder apply.
        QTest::newRow("another user's folder")
            << place("/home/bob/portable/", false, "/home/ann") << "/home/ann/.config/quillane/quillane.ini"
            << "/home/ann/.local/state/quillane/backup.str";
        QTest::newRow("installed, XDG unset")
            << place("/usr/bin/", false, "/home/ann") << "/home/ann/.config/quillane/quillane.ini"
            << "/home/ann/.local/state/quillane/backup.str";
        QTest::newRow("installed, XDG set")
            << place("/usr/bin/", false, "/home/ann", "/cfg", "/var/st") << "/cfg/quillane/quillane.ini"
            << "/var/st/quillane/backup.str";
        // A relative XDG value is ignored, so the result equals that of the unset case.
        QTest::newRow("installed, XDG relative") << place("/usr/bin/", false, "/home/ann", "cfg", "st")
                                                 << "/home/ann/.config/quillane/quillane.ini"
                                                 << "/home/ann/.local/state/quillane/backup.str";
        // Ownership alone does not make a copy portable: root owns /usr/bin too, yet the files go
        // to root's own folders, unlike those of /root/portable/ above.
        QTest::newRow("root runs /usr/bin")
            << place("/usr/bin/", true, "/root") << "/root/.config/quillane/quillane.ini"
            << "/root/.local/state/quillane/backup.str";
        QTest::newRow("root runs /usr/local/bin, XDG set")
            << place("/usr/local/bin/", true, "/root", "/c", "/s") << "/c/quillane/quillane.ini"
            << "/s/quillane/backup.str";
        QTest::newRow("root runs /opt")
            << place("/opt/quillane/bin/", true, "/root") << "/root/.config/quillane/quillane.ini"
            << "/root/.local/state/quillane/backup.str";
    }

    void placeOfTheFiles()
    {
        QFETCH(ProgramPlace, place);
        QFETCH(QString, settings);
        QFETCH(QString, backup);
        const UserFiles files = quillane::userFilesFor(place);
        QCOMPARE(QString::fromStdString(files.settingsPath), settings);
        QCOMPARE(QString::fromStdString(files.backupPath), backup);
    }

    // Neither "user" nor "state" exists beforehand, so every level has to be created. The settings
    // take the default below the home folder, while the backup follows the given state folder,
    // which covers both ways to a path.
    void missingFoldersAreTheUsersAlone()
    {
        quillane::test::TempDir home;
        ProgramPlace place{"/usr/bin/", false, home.path("user"), "", home.path("state")};
        const UserFiles files = quillane::userFilesFor(place);
        quillane::createUserFolders(files);
        for (const char* folder :
             {"user", "user/.config", "user/.config/quillane", "state", "state/quillane"}) {
            struct stat status {};
            QCOMPARE(stat(home.path(folder).c_str(), &status), 0);
            // The mask drops the file type and keeps the permission and special bits: 040700
            // becomes 0700. A parent made with the common default of 0755 would fail here, not
            // just the innermost folder.
            QCOMPARE(status.st_mode & 07777, 0700u);
        }
    }
};

// Only strings and file modes are looked at, so no application object is created.
QTEST_APPLESS_MAIN(UserFilesTest)
#include "user_files_test.moc"
