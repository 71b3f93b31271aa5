// SPDX-License-Identifier: GPL-3.0-or-later
// The window's end, without the window, for the loops that make its file calls fail or kill it:
//     exit_files_run FOLDER TABLE
// Makes the user folders under FOLDER (config/ and state/) as the window does at its start,
// reads the remembered file names, loads TABLE and writes the exit backup and the settings as
// the window does at its end. A failure is printed on stderr as the window reports it, with
// exit status 1.

#include <exception>
#include <iostream>
#include <string>

#include "platform/code_page.h"
#include "platform/failure.h"
#include "platform/feedback.h"
#include "table/row_table.h"
#include "table/table_file.h"
#include "ui/exit_files.h"
#include "ui/user_files.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: exit_files_run FOLDER TABLE\n";
        return 2;
    }
    const std::string folder = argv[1];
    const std::string table = argv[2];
    try {
        const quillane::UserFiles files{folder + "/config/quillane.ini", folder + "/state/backup.str"};
        quillane::createUserFolders(files);
        quillane::ExitFiles exitFiles(files);
        quillane::SilentFeedback feedback;
        const quillane::CodePage codePage;
        quillane::RowTable rows(codePage);
        loadTable(table, rows, codePage, feedback);
        exitFiles.write(rows, table, table + ".saved", feedback);
    } catch (const std::exception& caught) {
        std::cerr << quillane::failureReportText(quillane::failureMessage(caught)) << '\n';
        return 1;
    }
    return 0;
}
