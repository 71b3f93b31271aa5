// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "platform/failure.h"
#include "platform/feedback.h"
#include "platform/settings_file.h"
#include "review/row_review.h"
#include "table/column.h"
#include "ui/failure_report.h"
#include "ui/find_bar.h"
#include "ui/japanese_fonts.h"
#include "ui/problem_count_label.h"
#include "ui/regular_files_only.h"
#include "ui/row_finder.h"
#include "ui/row_table_model.h"
#include "ui/row_table_view.h"

namespace quillane {

namespace {

// The value of the optional key CodePage of section "Text Section" (read, never written): the
// number of the table code page; empty when missing.
std::string codePageSetting(const WindowSetup& setup)
{
    return SettingsFile(setup.files.settingsPath).read("Text Section", "CodePage");
}

// The code page a setting names, or nothing when it names none this system can convert.
std::optional<int> usableCodePage(const std::string& setting)
{
    int number = 0;
    auto [end, error] = std::from_chars(setting.data(), setting.data() + setting.size(), number);
    if (error != std::errc() || end != setting.data() + setting.size()) {
        return std::nullopt;
    }
    try {
        CodePage probe(number);
        return number;
    } catch (const Failure&) {
        return std::nullopt;
    }
}

QString fromBytes(const std::string& bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

std::string toBytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Adds the items in their order; a null item stands for a separator.
void addMenuItems(QMenu& menu, std::initializer_list<QAction*> items)
{
    for (QAction* item : items) {
        if (item) {
            menu.addAction(item);
        } else {
            menu.addSeparator();
        }
    }
}

std::vector<std::string> localPaths(const QMimeData* mimeData)
{
    std::vector<std::string> paths;
    if (!mimeData) {
        return paths;
    }
    for (const QUrl& url : mimeData->urls()) {
        if (url.isLocalFile()) {
            paths.push_back(toBytes(url.toLocalFile()));
        }
    }
    return paths;
}

// The width of a column of the list when the window opens, in pixels.
int initialWidth(Column column)
{
    switch (column) {
        case Column::RowNumber:
            return 40;
        case Column::Status:
            return 60;
        case Column::Id:
        case Column::CurrentText:
        case Column::PreviousText:
            break;
    }
    return 200;
}

// The window only reads the files dropped on it, so its answer must leave them where they are:
// a copy whenever the source offers one, else a link. A move would not: a file manager deletes
// the file it dropped once the drop is answered with a move, which it proposes on Shift+drag.
// Qt answers only with an action the source offers. Under X every drop offers a copy
// (DropAsCopyFilter); elsewhere a source that offers nothing but a move is refused.
std::optional<Qt::DropAction> dropAnswer(Qt::DropActions offered)
{
    for (Qt::DropAction harmless : {Qt::CopyAction, Qt::LinkAction}) {
        if (offered.testFlag(harmless)) {
            return harmless;
        }
    }
    return std::nullopt;
}

}  // namespace

MainWindow::MainWindow(WindowSetup setup, QWidget* parent)
    : QMainWindow(parent),
      m_setup(std::move(setup)),
      m_codePageSetting(codePageSetting(m_setup)),
      m_codePage(usableCodePage(m_codePageSetting).value_or(CodePage::kDefault)),
      m_comparison(m_codePage),
      m_table(m_codePage),
      m_model(std::make_unique<RowTableModel>(m_table, m_codePage)),
      m_exitFiles(m_setup.files),
      m_openFileName(fromBytes(m_exitFiles.rememberedOpenFile())),
      m_saveFileName(fromBytes(m_exitFiles.rememberedSaveFile()))
{
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Quillane v" QUILLANE_CAPTION_VERSION));
    setFont(requestedFont(QStringLiteral("Tahoma"), 11));
    resize(647, 560);

    buildLayout();
    m_feedback = std::make_unique<StoppableFeedback>(*m_statusPanel, m_codePage, m_setup.yieldIntervalMs);
    m_commands = std::make_unique<CommandRunner>(
        *this, *m_feedback, [this](const std::string& message) { reportFailure(message); });
    m_rowFinder = std::make_unique<RowFinder>(m_table, m_codePage, *m_rowList, *m_findBar);
    buildActions();
    buildMenus();
    finishSetup();
}

MainWindow::~MainWindow()
{
    shutDown();
}

void MainWindow::buildLayout()
{
    // The panel fills the window above the status bar; its contents start 6 pixels inside
    // (a border of 5 and a raised bevel of 1).
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panel->setLineWidth(1);
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(0);

    m_menuBar = new QMenuBar(m_panel);
    m_menuBar->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    m_menuBar->setNativeMenuBar(false);
    m_menuBar->setFixedHeight(23);
    m_menuBar->setFont(requestedFont(QStringLiteral("MS UI Gothic"), 12));
    // The bar and a hot item in (247, 246, 238), an open item in the button face.
    m_menuBar->setStyleSheet(QStringLiteral(
        "QMenuBar { background-color: rgb(247, 246, 238); spacing: 0px; }"
        "QMenuBar::item { background: transparent; border: 1px solid transparent; padding: 1px 6px; }"
        "QMenuBar::item:selected { background-color: rgb(247, 246, 238); border: 1px solid palette(mid); }"
        "QMenuBar::item:pressed { background-color: palette(button); border: 1px solid palette(mid); }"));
    layout->addWidget(m_menuBar);

    buildListView();
    layout->addWidget(m_rowList);
    m_findBar = new FindBar(m_panel);
    layout->addWidget(m_findBar);
    setCentralWidget(m_panel);

    buildStatusBar();
}

void MainWindow::buildListView()
{
    auto* list = new RowTableView(m_panel);
    m_rowList = list;
    m_rowList->setObjectName(QStringLiteral("LstView"));
    m_selection = &list->showRows(*m_model, m_table);
    m_rowList->setShowGrid(true);
    m_rowList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rowList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_rowList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rowList->setSortingEnabled(false);
    m_rowList->setWordWrap(false);
    m_rowList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_rowList->installEventFilter(this);  // takes away the view's own copy key (eventFilter)

    // The selection stays as visible when the list does not have the focus.
    QPalette palette = m_rowList->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    m_rowList->setPalette(palette);

    // Rows of one fixed height: a million rows lay out and scroll without measuring any.
    QHeaderView* rows = m_rowList->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(m_rowList->fontMetrics().height() + 4);
    // The warning icon of a row with findings fills the row, the grid line below it left free.
    const int iconHeight = rows->defaultSectionSize() - 1;
    m_rowList->setIconSize(QSize(iconHeight, iconHeight));

    QHeaderView* columns = m_rowList->horizontalHeader();
    columns->setSectionsClickable(true);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (std::size_t position = 0; position < kColumns.size(); ++position) {
        columns->resizeSection(static_cast<int>(position), initialWidth(kColumns[position]));
    }

    connect(columns, &QHeaderView::sectionClicked, this,
            [this](int column) { m_commands->run([this, column] { sortByColumn(column); }); });
    connect(m_rowList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::showSelectionCount);
    connect(m_rowList, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        m_popupMenu->popup(m_rowList->viewport()->mapToGlobal(position));
    });
}

void MainWindow::buildStatusBar()
{
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StsBar"));
    m_statusBar->setSizeGripEnabled(true);
    m_statusBar->setFont(
        withJapaneseFallback(QApplication::font(m_statusBar)));  // the system's status-bar font, not Tahoma
    m_statusBar->setFixedHeight(19);
    setStatusBar(m_statusBar);

    // The two panels are placed by placeStatusPanels, not by the status bar's own layout.
    m_statusPanel = new QLabel(m_statusBar);
    m_statusPanel->setObjectName(QStringLiteral("StsBarPanel0"));
    m_progressPanel = new QLabel(m_statusBar);
    m_progressPanel->setObjectName(QStringLiteral("StsBarPanel1"));
    for (QLabel* panel : {m_progressPanel, m_statusPanel}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(2);
        panel->setTextFormat(Qt::PlainText);
        panel->lower();  // under the size grip; panel 0 ends up first
    }
    m_statusBar->installEventFilter(this);

    // The count lies over panel 1, which holds no text; the progress bar takes its place while
    // it shows.
    m_problemCount = new ProblemCountLabel(m_statusBar);
    m_problemCount->raise();
    connect(m_problemCount, &ProblemCountLabel::clicked, this,
            [this] { m_commands->run([this] { m_rowFinder->goToFirstFindings(); }); });
    // The count follows the rows: whatever changes them refreshes the list once it is done.
    connect(m_model.get(), &RowTableModel::tableRefreshed, this, &MainWindow::showProblemCount);
}

// An action that runs `command` as one of the window's commands.
QAction* MainWindow::commandAction(QObject* parent, const char* name, const char* caption,
                                   std::function<void()> command)
{
    auto* action = new QAction(QString::fromUtf8(caption), parent);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, command] { m_commands->run(command); });
    return action;
}

QAction* MainWindow::createAction(const char* name, const char* category, const char* caption,
                                  Handler handler)
{
    QAction* action = commandAction(this, name, caption, [this, handler] { (this->*handler)(); });
    action->setProperty("category", QString::fromUtf8(category));
    QWidget::addAction(action);  // the window's actions are the action list
    return action;
}

void MainWindow::buildActions()
{
    m_openAction = createAction("ActFileLoadStr", "ファイル", "STRファイルの読込", &MainWindow::openTable);
    m_saveAction = createAction("ActFileSaveStr", "ファイル", "STRファイルの保存", &MainWindow::saveTableAs);
    m_exitAction = createAction("AtFileExit", "ファイル", "終了", &MainWindow::exitProgram);
    m_selectAllAction = createAction("ActPopSelAll", "ポップアップ", "全選択", &MainWindow::selectAllRows);
    m_unselectAllAction =
        createAction("ActPopUnSel", "ポップアップ", "選択解除", &MainWindow::unselectAllRows);
    m_copyIdsAction = createAction("ActPopCopyID", "ポップアップ", "IDをコピー", &MainWindow::copyIds);
    m_copyCurrentAction =
        createAction("ActPopCopyNew", "ポップアップ", "現テキストをコピー", &MainWindow::copyCurrentTexts);
    m_copyPreviousAction =
        createAction("ActPopCopyOld", "ポップアップ", "前テキストをコピー", &MainWindow::copyPreviousTexts);
    m_copyStrAction =
        createAction("ActPopCopyStr", "ポップアップ", "STR形式でコピー", &MainWindow::copyStrForm);
    m_copyCsvAction =
        createAction("ActPopCopyCSV", "ポップアップ", "CSV形式でコピー", &MainWindow::copyCsvForm);
    m_deleteAllAction = createAction("AtPopDeleteAll", "ポップアップ", "全消去", &MainWindow::deleteAllRows);
    m_deleteSelectedAction =
        createAction("ActPopDeleteSel", "ポップアップ", "削除", &MainWindow::deleteSelectedRows);
    // The two restore commands are in the action list but in no menu.
    m_restoreSelectedAction =
        createAction("ActPopUndoSel", "ポップアップ", "元に戻す", &MainWindow::restoreSelectedRows);
    m_restoreAllAction =
        createAction("ActEditUndoAll", "編集", "すべて元に戻す", &MainWindow::restoreAllRows);
}

void MainWindow::buildMenus()
{
    QMenu* file = m_menuBar->addMenu(QStringLiteral("ファイル"));
    addMenuItems(*file, {m_openAction, m_saveAction, nullptr, m_exitAction});

    QMenu* edit = m_menuBar->addMenu(QStringLiteral("編集"));
    // The menu bar shows delete-all under a caption of its own.
    auto* deleteAllItem = new QAction(QStringLiteral("全削除"), edit);
    connect(deleteAllItem, &QAction::triggered, m_deleteAllAction, &QAction::trigger);
    addMenuItems(*edit, {m_selectAllAction, m_unselectAllAction, nullptr, m_copyIdsAction,
                         m_copyCurrentAction, m_copyPreviousAction, m_copyCsvAction, m_copyStrAction, nullptr,
                         m_deleteSelectedAction, nullptr, deleteAllItem});
    for (QMenu* menu : {file, edit}) {
        menu->setFont(m_menuBar->font());
    }
    buildSearchMenu();

    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopActBarList"));
    addMenuItems(*m_popupMenu, {m_selectAllAction, m_unselectAllAction, nullptr, m_copyIdsAction,
                                m_copyCurrentAction, m_copyPreviousAction, m_copyStrAction, m_copyCsvAction,
                                nullptr, m_deleteSelectedAction, nullptr, m_deleteAllAction});
}

// The menu "検索" owns its actions, which stay out of the window's action list. The find bar's
// Enter is a command of it too.
void MainWindow::buildSearchMenu()
{
    QMenu* search = m_menuBar->addMenu(QStringLiteral("検索"));
    search->setFont(m_menuBar->font());
    const auto addItem = [this, search](const char* name, const char* caption, const QKeySequence& keys,
                                        std::function<void()> command) {
        QAction* item = commandAction(search, name, caption, std::move(command));
        item->setShortcut(keys);
        search->addAction(item);
    };
    using enum SearchDirection;
    addItem("ActSearchFind", "検索...", QKeySequence(Qt::CTRL | Qt::Key_F), [this] { m_findBar->open(); });
    addItem("ActSearchNext", "次を検索", QKeySequence(Qt::Key_F3),
            [this] { m_rowFinder->findText(Forward); });
    addItem("ActSearchPrevious", "前を検索", QKeySequence(Qt::SHIFT | Qt::Key_F3),
            [this] { m_rowFinder->findText(Backward); });
    search->addSeparator();
    addItem("ActSearchNextProblem", "次の問題", QKeySequence(Qt::Key_F8),
            [this] { m_rowFinder->goToFindings(Forward); });
    addItem("ActSearchPreviousProblem", "前の問題", QKeySequence(Qt::SHIFT | Qt::Key_F8),
            [this] { m_rowFinder->goToFindings(Backward); });
    search->addSeparator();
    addItem("ActSearchNextChange", "次の変更", QKeySequence(Qt::Key_F7),
            [this] { m_rowFinder->goToChange(Forward); });
    addItem("ActSearchPreviousChange", "前の変更", QKeySequence(Qt::SHIFT | Qt::Key_F7),
            [this] { m_rowFinder->goToChange(Backward); });

    connect(m_findBar, &FindBar::nextRequested, this,
            [this] { m_commands->run([this] { m_rowFinder->findText(Forward); }); });
    connect(m_findBar, &FindBar::closed, m_rowList, qOverload<>(&QWidget::setFocus));
}

// A file dialog with its filters, each a caption and, after a blank, the patterns in
// parentheses: the dialog shows the captions alone, so "全てのファイル(*.*)" can list every
// file ("*.*" alone would pass over names without a full stop).
std::unique_ptr<QFileDialog> MainWindow::createFileDialog(const QString& name, const QString& title,
                                                          const QStringList& filters)
{
    auto dialog = std::make_unique<QFileDialog>(this, title);
    dialog->setObjectName(name);
    // Qt's own dialog on every desktop: a desktop's native dialog may drop the title, the
    // filter captions or the Japanese texts.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(QStringLiteral("str"));  // a name typed without a suffix gets ".str"
    dialog->setSizeGripEnabled(true);
    return dialog;
}

std::unique_ptr<QFileDialog> MainWindow::createOpenDialog()
{
    auto dialog = createFileDialog(
        QStringLiteral("OpDlg"), QStringLiteral("ファイルの読込"),
        {QStringLiteral("STRファイル(*.str) (*.str)"), QStringLiteral("全てのファイル(*.*) (*)")});
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

std::unique_ptr<QFileDialog> MainWindow::createSaveDialog()
{
    auto dialog = createFileDialog(QStringLiteral("SvDlg"), QStringLiteral("ファイルの保存"),
                                   {QStringLiteral("STRファイル(*.str) (*.str)")});
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    return dialog;
}

void MainWindow::finishSetup()
{
    // A code page that cannot be used is said once, at start; the table then has the default.
    if (!m_codePageSetting.empty() && !usableCodePage(m_codePageSetting)) {
        reportFailure(m_setup.files.settingsPath + " の CodePage「" + m_codePageSetting +
                      "」は使えません。コードページ " + std::to_string(CodePage::kDefault) + " を使います");
    }

    setAcceptDrops(true);

    m_progressBar = new QProgressBar(m_statusBar);
    m_progressBar->setObjectName(QStringLiteral("PrgBar"));
    m_progressBar->setGeometry(0, 4, 100, m_statusBar->contentsRect().height() - 6);
    m_progressBar->setRange(0, 100);
    m_progressBar->setTextVisible(false);
    m_progressBar->hide();
    m_progressBar->installEventFilter(this);  // the count hides while it shows
    m_feedback->setProgressBar(m_progressBar);
    placeStatusPanels();
}

void MainWindow::shutDown()
{
    // The window is going away: the save's yield has nothing left to draw, and deferred
    // commands must not run on a window half destroyed.
    m_feedback->stopYielding();
    hide();
    writeExitFiles(*m_feedback);
    setAcceptDrops(false);
}

// Every end of the program that the process sees comes here: the window's destruction and an
// exit that skips it. Only the first writes.
void MainWindow::writeExitFiles(Feedback& feedback)
{
    try {
        m_exitFiles.write(m_table, toBytes(m_openFileName), toBytes(m_saveFileName), feedback);
    } catch (const std::exception& failure) {
        reportFailure(failureMessage(failure));
    }
}

void MainWindow::endOnSignal()
{
    m_reportOnStderr = true;
    m_commands->stopRunningCommand();
    if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog != this) {
        dialog->close();
    }
    close();
}

void MainWindow::endWithoutWindow()
{
    // Nothing may be drawn or asked now: the display may be gone.
    m_reportOnStderr = true;
    m_feedback->stopYielding();
    SilentFeedback silent;
    writeExitFiles(silent);
}

void MainWindow::reportFailure(const std::string& message)
{
    const QString text = QString::fromStdString(failureReportText(message));
    if (m_reportOnStderr) {
        printFailure(text);
    } else {
        m_setup.reportFailure(isVisible() ? this : nullptr, QCoreApplication::applicationName(), text);
    }
}

std::optional<QString> MainWindow::runFileDialog(QFileDialog& dialog, QString& fileName)
{
    // Each run gets a fresh dialog that starts from the file name alone (and its folder).
    dialog.selectFile(fileName);
    std::optional<QString> chosen = m_setup.runFileDialog(dialog);
    if (chosen) {
        fileName = *chosen;
    }
    return chosen;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_commands->busy()) {
        m_commands->closeWhenDone();
        event->ignore();
        return;
    }
    event->accept();
}

// Takes a drop of local files, while no command runs, with an answer that leaves the files
// where they are (dropAnswer).
bool MainWindow::takeDrop(QDropEvent* event) const
{
    const std::optional<Qt::DropAction> answer = dropAnswer(event->possibleActions());
    if (m_commands->busy() || !answer || localPaths(event->mimeData()).empty()) {
        event->ignore();
        return false;
    }
    event->setDropAction(*answer);
    event->accept();
    return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    takeDrop(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    takeDrop(event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    if (!takeDrop(event)) {
        return;
    }
    // The drop is answered first; the merge runs once the drag has ended.
    QMetaObject::invokeMethod(
        this,
        [this, paths = localPaths(event->mimeData())] {
            m_commands->run([this, paths] {
                for (const std::string& path : paths) {
                    refuseAllButRegularFiles(path);
                }
                mergeDroppedFiles(paths);
            });
        },
        Qt::QueuedConnection);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_statusBar && event->type() == QEvent::Resize) {
        placeStatusPanels();
    }
    if (watched == m_progressBar && event->type() == QEvent::Show) {
        m_problemCount->hide();
    }
    // The view would copy its current cell on the copy key by itself: that is no command of
    // the window, and not what a user who selected rows expects.
    if (watched == m_rowList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showProblemCount()
{
    m_problemCount->showCount(rowsWithFindings(m_table));
    if (m_progressBar && m_progressBar->isVisible()) {
        m_problemCount->hide();
    }
}

void MainWindow::placeStatusPanels()
{
    // Panel 0 takes all but 120 pixels; the progress bar starts 5 pixels after it, and 15 pixels stay
    // for the size grip. A bar narrower than 120 pixels leaves panel 0 empty.
    const QRect client = m_statusBar->contentsRect();
    const int panelWidth = std::max(0, client.width() - 120);
    m_statusPanel->setGeometry(client.left(), client.top() + 2, panelWidth, client.height() - 2);
    m_statusPanel->setVisible(panelWidth > 0);
    m_progressPanel->setGeometry(client.left() + panelWidth + 2, client.top() + 2,
                                 std::max(0, client.width() - panelWidth - 2), client.height() - 2);
    m_problemCount->setGeometry(m_progressPanel->geometry().adjusted(1, 1, -1, -1));
    if (m_progressBar) {
        m_progressBar->move(panelWidth + 5, m_progressBar->y());
    }
}

}  // namespace quillane
