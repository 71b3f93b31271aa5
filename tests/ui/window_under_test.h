// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"
#include "ui/main_window.h"

class QAction;
class QTableView;

namespace quillane::test {

// How a file dialog was set up when the window ran it.
struct DialogRun {
    QString name;
    QString title;
    QStringList filters;
    QString defaultSuffix;
    QFileDialog::AcceptMode acceptMode;
    QFileDialog::FileMode fileMode;
    bool confirmsOverwrite;
    bool qtOwn;        // Qt's own dialog, never the desktop's native one
    QString fileName;  // the name the dialog opened with
};

struct ReportedFailure {
    QString caption;
    QString text;
};

// The main window of one run of the program: its program folder is a fresh temporary folder,
// its file dialogs take their answers from a queue, its failure boxes are recorded, and it
// repaints at every yield (so that a test sees what arrives while an operation runs).
class WindowUnderTest {
public:
    WindowUnderTest() { start(); }
    // A further window of the same program, whose settings file and backup lie in `filesFolder`.
    explicit WindowUnderTest(std::string filesFolder) : m_filesFolder(std::move(filesFolder)) { start(); }
    ~WindowUnderTest() { end(); }

    void start();  // a run of the program: the window is created and shown
    void end();    // the end of the run: the window is destroyed

    MainWindow& window() { return *m_window; }
    QAction& action(const char* name);
    void trigger(const char* name);
    QString statusLine();
    QTableView& list();
    int rowCount();
    QStringList row(int position);   // the five cells as shown
    QStringList column(int column);  // one column of every row, top to bottom

    // Clicks a row of the list, with the control key when `control` is set.
    void clickRow(int position, bool control = false);
    void clickHeader(int column);

    // The answer of the next file dialog: a path, or a null text for a cancel.
    void answerDialog(const QString& answer) { answers.push_back(answer); }
    // Runs a command whose file dialog the user cancels.
    void cancelDialogOf(const char* command);
    // Loads a table through the load command.
    void load(const std::string& path);
    // Drags files over the window and drops them there, as the desktop does, the source
    // offering `offered` with `modifiers` held: whether the window took the drop. The merge
    // itself runs once the drop has been answered.
    bool drop(const std::vector<std::string>& paths, Qt::DropActions offered = Qt::CopyAction,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    TempDir folder;
    std::deque<QString> answers;
    std::vector<DialogRun> dialogs;
    std::vector<ReportedFailure> failures;
    // What the latest drop proposed, and the action the window answered at each of its steps
    // (enter, move, drop) up to the one it refused.
    Qt::DropAction proposedDropAction = Qt::IgnoreAction;
    std::vector<Qt::DropAction> dropAnswers;

private:
    std::string m_filesFolder;  // empty: `folder`
    std::unique_ptr<MainWindow> m_window;
};

// Writes an STR file of the entries (UTF-8 here, Shift-JIS in the file).
std::string writeStrFile(const TempDir& dir, const std::string& name,
                         const std::vector<std::pair<std::string, std::string>>& entries);
// Entries "IDS_<n>" = "テキスト<n>" for n from 1 to count.
std::vector<std::pair<std::string, std::string>> numberedEntries(int count);
// Writes a file of UTF-8 lines in Shift-JIS, each line ended by CR LF.
std::string writeShiftJisFile(const TempDir& dir, const std::string& name,
                              const std::vector<std::string>& lines);
// The bytes of a file decoded from Shift-JIS.
QString readShiftJisFile(const std::string& path);

}  // namespace quillane::test
