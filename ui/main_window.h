// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/text_comparison.h"
#include "table/row_table.h"
#include "ui/command_runner.h"
#include "ui/exit_files.h"
#include "ui/stoppable_feedback.h"
#include "ui/window_setup.h"

class QFileDialog;
class QFrame;
class QItemSelection;
class QLabel;
class QMenu;
class QMenuBar;
class QMimeData;
class QProgressBar;
class QStatusBar;

namespace quillane {

class FindBar;
class ProblemCountLabel;
class RowFinder;
class RowSelectionModel;
class RowTableModel;
class RowTableView;

// The main window (object name "fmMain"): the row list, the commands in the menu bar and in the
// list's popup menu, the file dialogs, and the status bar with the status line and the progress bar.
// Beside them, for reviewing a merge: the menu "検索" with the find bar under the list, and the
// number of rows with findings in the status bar's last panel.
// It lives for the whole run; destroying it ends the program, which writes backup.str and
// the settings file (ExitFiles).
//
// One command runs at a time (CommandRunner): while one runs, a further command waits for its
// end, a close is put off and a drop is refused.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(WindowSetup setup, QWidget* parent = nullptr);
    ~MainWindow() override;

    const RowTable& rowTable() const { return m_table; }

    // Files dropped on the window: whole local paths in the order of the drop.
    void mergeDroppedFiles(const std::vector<std::string>& paths);

    // The program is told to end (a termination signal): a running operation ends at its next
    // yield, an open dialog closes, then the window closes as the user closes it. Failures go
    // to stderr from now on, as nobody may be there to answer a message box.
    void endOnSignal();
    // The process exits while the window is still there (the display connection broke): the
    // exit backup and the settings are written without drawing anything.
    void endWithoutWindow();
    // Shows a failure in the failure box, or on stderr once the program is ending.
    void reportFailure(const std::string& message);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Handler = void (MainWindow::*)();

    void buildLayout();
    void buildListView();
    void buildStatusBar();
    void buildActions();
    QAction* commandAction(QObject* parent, const char* name, const char* caption,
                           std::function<void()> command);
    QAction* createAction(const char* name, const char* category, const char* caption, Handler handler);
    void buildMenus();
    void buildSearchMenu();
    std::unique_ptr<QFileDialog> createFileDialog(const QString& name, const QString& title,
                                                  const QStringList& filters);
    std::unique_ptr<QFileDialog> createOpenDialog();
    std::unique_ptr<QFileDialog> createSaveDialog();
    void finishSetup();
    void shutDown();
    void writeExitFiles(Feedback& feedback);

    std::optional<QString> runFileDialog(QFileDialog& dialog, QString& fileName);
    bool takeDrop(QDropEvent* event) const;

    void openTable();
    void saveTableAs();
    void exitProgram();
    void selectAllRows();
    void unselectAllRows();
    void copyIds();
    void copyPreviousTexts();
    void copyCurrentTexts();
    void copyStrForm();
    void copyCsvForm();
    void deleteAllRows();
    void deleteSelectedRows();
    void restoreSelectedRows();
    void restoreAllRows();
    void copyToClipboard(const std::string& text);

    void showSelectionCount(const QItemSelection& selected, const QItemSelection& deselected);
    void showProblemCount();
    void sortByColumn(int column);
    void placeStatusPanels();

    WindowSetup m_setup;
    std::string m_codePageSetting;  // as the settings file gives it; empty when missing
    CodePage m_codePage;
    TextComparison m_comparison;
    RowTable m_table;
    std::unique_ptr<RowTableModel> m_model;    // destroyed before the table it observes
    RowSelectionModel* m_selection = nullptr;  // the row list's, owned by it
    std::unique_ptr<StoppableFeedback> m_feedback;

    std::unique_ptr<CommandRunner> m_commands;  // made once the feedback exists
    std::unique_ptr<RowFinder> m_rowFinder;
    ExitFiles m_exitFiles;

    // The file names of the open dialog OpDlg and the save dialog SvDlg: remembered from the
    // last run, then the last confirmed choice.
    QString m_openFileName;
    QString m_saveFileName;

    bool m_reportOnStderr = false;

    // The widgets; each keeps its designed object name (outside checks find them by it).
    QFrame* m_panel = nullptr;
    QMenuBar* m_menuBar = nullptr;
    RowTableView* m_rowList = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_statusPanel = nullptr;    // panel 0: the status line
    QLabel* m_progressPanel = nullptr;  // panel 1: under the progress bar
    QProgressBar* m_progressBar = nullptr;
    QMenu* m_popupMenu = nullptr;
    FindBar* m_findBar = nullptr;                 // under the list, hidden until asked for
    ProblemCountLabel* m_problemCount = nullptr;  // over panel 1, hidden at 0 and during progress

    // The action list, in its order.
    QAction* m_openAction = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_exitAction = nullptr;
    QAction* m_selectAllAction = nullptr;
    QAction* m_unselectAllAction = nullptr;
    QAction* m_copyIdsAction = nullptr;
    QAction* m_copyCurrentAction = nullptr;
    QAction* m_copyPreviousAction = nullptr;
    QAction* m_copyStrAction = nullptr;
    QAction* m_copyCsvAction = nullptr;
    QAction* m_deleteAllAction = nullptr;
    QAction* m_deleteSelectedAction = nullptr;
    QAction* m_restoreSelectedAction = nullptr;
    QAction* m_restoreAllAction = nullptr;
};

}  // namespace quillane
