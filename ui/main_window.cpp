#include "ui/main_window.h"

#include <sys/stat.h>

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
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/failure.h"
#include "platform/feedback.h"
#include "platform/memory_check.h"
#include "platform/settings_file.h"
#include "startup/malloc_tuning.h"
#include "table/table_file.h"
#include "ui/failure_report.h"
#include "ui/japanese_fonts.h"
#include "ui/regular_files_only.h"
#include "ui/row_table_model.h"
#include "ui/row_table_view.h"

namespace quillane {

namespace {

constexpr const char* kFileSection = "File Section";
constexpr const char* kOpenFileKey = "Last Openfile";
constexpr const char* kSaveFileKey = "Last Savefile";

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
    if (error != std::errc() || end != setting.data() + setting.size())
        return std::nullopt;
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
        if (item)
            menu.addAction(item);
        else
            menu.addSeparator();
    }
}

std::vector<std::string> localPaths(const QMimeData* mimeData)
{
    std::vector<std::string> paths;
    if (!mimeData)
        return paths;
    for (const QUrl& url : mimeData->urls())
        if (url.isLocalFile())
            paths.push_back(toBytes(url.toLocalFile()));
    return paths;
}

// Before the exit backup is replaced, the one it replaces becomes "backup.str.1": a second
// window that closes after the first (or a run that loads nothing) does not destroy the
// backup of the window that closed before it. Only a regular file is kept so; anything else
// in the backup's place is left for the save to report.
void keepPreviousBackup(const std::string& backupPath)
{
    struct stat status {};
    if (::lstat(backupPath.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        std::rename(backupPath.c_str(), (backupPath + ".1").c_str());
}

// Writes a remembered file name unless this window left it alone and another window has
// changed it in the file since this one read it: two windows then keep each other's choices.
void rememberFileName(SettingsFile& settings, const char* key, const std::string& readAtStart,
                      const std::string& current)
{
    if (current != readAtStart || settings.read(kFileSection, key) == readAtStart)
        settings.write(kFileSection, key, current);
}

}  // namespace

TfmMain::TfmMain(WindowSetup setup, QWidget* parent)
    : QMainWindow(parent),
      m_setup(std::move(setup)),
      m_codePageSetting(codePageSetting(m_setup)),
      m_codePage(usableCodePage(m_codePageSetting).value_or(CodePage::kDefault)),
      m_comparison(m_codePage),
      m_table(m_codePage),
      m_model(std::make_unique<RowTableModel>(m_table, m_codePage))
{
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Quillane v2.0"));
    setFont(requestedFont(QStringLiteral("Tahoma"), 11));
    resize(647, 560);

    buildLayout();
    m_feedback = std::make_unique<StoppableFeedback>(*m_statusPanel, m_codePage, m_setup.yieldIntervalMs);
    buildActions();
    buildMenus();
    FormCreate();
}

TfmMain::~TfmMain()
{
    FormDestroy();
}

void TfmMain::buildLayout()
{
    // Panel1 fills the window above the status bar; its contents start 6 pixels inside
    // (a border of 5 and a raised bevel of 1).
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(0);

    ActionMainMenuBar1 = new QMenuBar(Panel1);
    ActionMainMenuBar1->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    ActionMainMenuBar1->setNativeMenuBar(false);
    ActionMainMenuBar1->setFixedHeight(23);
    ActionMainMenuBar1->setFont(requestedFont(QStringLiteral("MS UI Gothic"), 12));
    // The bar and a hot item in (247, 246, 238), an open item in the button face.
    ActionMainMenuBar1->setStyleSheet(QStringLiteral(
        "QMenuBar { background-color: rgb(247, 246, 238); spacing: 0px; }"
        "QMenuBar::item { background: transparent; border: 1px solid transparent; padding: 1px 6px; }"
        "QMenuBar::item:selected { background-color: rgb(247, 246, 238); border: 1px solid palette(mid); }"
        "QMenuBar::item:pressed { background-color: palette(button); border: 1px solid palette(mid); }"));
    layout->addWidget(ActionMainMenuBar1);

    buildListView();
    layout->addWidget(LstView);
    setCentralWidget(Panel1);

    buildStatusBar();
}

void TfmMain::buildListView()
{
    auto* list = new RowTableView(Panel1);
    LstView = list;
    LstView->setObjectName(QStringLiteral("LstView"));
    m_selection = &list->showRows(*m_model, m_table);
    LstView->setShowGrid(true);
    LstView->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LstView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstView->setSortingEnabled(false);
    LstView->setWordWrap(false);
    LstView->setContextMenuPolicy(Qt::CustomContextMenu);
    LstView->installEventFilter(this);  // takes away the view's own copy key (eventFilter)

    // The selection stays as visible when the list does not have the focus.
    QPalette palette = LstView->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    LstView->setPalette(palette);

    // Rows of one fixed height: a million rows lay out and scroll without measuring any.
    QHeaderView* rows = LstView->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(LstView->fontMetrics().height() + 4);

    QHeaderView* columns = LstView->horizontalHeader();
    columns->setSectionsClickable(true);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const std::array<int, 5> widths = {40, 60, 200, 200, 200};
    for (std::size_t column = 0; column < widths.size(); ++column)
        columns->resizeSection(static_cast<int>(column), widths[column]);

    connect(columns, &QHeaderView::sectionClicked, this,
            [this](int column) { runCommand([this, column] { LstViewColumnClick(column); }); });
    connect(LstView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfmMain::LstViewSelectItem);
    connect(LstView, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        PopActBarList->popup(LstView->viewport()->mapToGlobal(position));
    });
}

void TfmMain::buildStatusBar()
{
    StsBar = new QStatusBar(this);
    StsBar->setObjectName(QStringLiteral("StsBar"));
    StsBar->setSizeGripEnabled(true);
    StsBar->setFont(
        withJapaneseFallback(QApplication::font(StsBar)));  // the system's status-bar font, not Tahoma
    StsBar->setFixedHeight(19);
    setStatusBar(StsBar);

    // The two panels are placed by StsBarResize, not by the status bar's own layout.
    m_statusPanel = new QLabel(StsBar);
    m_statusPanel->setObjectName(QStringLiteral("StsBarPanel0"));
    m_progressPanel = new QLabel(StsBar);
    m_progressPanel->setObjectName(QStringLiteral("StsBarPanel1"));
    for (QLabel* panel : {m_progressPanel, m_statusPanel}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(2);
        panel->setTextFormat(Qt::PlainText);
        panel->lower();  // under the size grip; panel 0 ends up first
    }
    StsBar->installEventFilter(this);
}

QAction* TfmMain::createAction(const char* name, const char* category, const char* caption, Handler handler)
{
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("category", QString::fromUtf8(category));
    connect(action, &QAction::triggered, this,
            [this, handler] { runCommand([this, handler] { (this->*handler)(); }); });
    QWidget::addAction(action);  // the window's actions are the action list
    return action;
}

void TfmMain::buildActions()
{
    ActFileLoadStr =
        createAction("ActFileLoadStr", "ファイル", "STRファイルの読込", &TfmMain::ActFileLoadStrExecute);
    ActFileSaveStr =
        createAction("ActFileSaveStr", "ファイル", "STRファイルの保存", &TfmMain::ActFileSaveStrExecute);
    AtFileExit = createAction("AtFileExit", "ファイル", "終了", &TfmMain::AtFileExitExecute);
    ActPopSelAll = createAction("ActPopSelAll", "ポップアップ", "全選択", &TfmMain::ActPopSelAllExecute);
    ActPopUnSel = createAction("ActPopUnSel", "ポップアップ", "選択解除", &TfmMain::ActPopUnSelExecute);
    ActPopCopyID = createAction("ActPopCopyID", "ポップアップ", "IDをコピー", &TfmMain::ActPopCopyIDExecute);
    ActPopCopyNew =
        createAction("ActPopCopyNew", "ポップアップ", "現テキストをコピー", &TfmMain::ActPopCopyNewExecute);
    ActPopCopyOld =
        createAction("ActPopCopyOld", "ポップアップ", "前テキストをコピー", &TfmMain::ActPopCopyOldExecute);
    ActPopCopyStr =
        createAction("ActPopCopyStr", "ポップアップ", "STR形式でコピー", &TfmMain::ActPopCopyStrExecute);
    ActPopCopyCSV =
        createAction("ActPopCopyCSV", "ポップアップ", "CSV形式でコピー", &TfmMain::ActPopCopyCSVExecute);
    AtPopDeleteAll =
        createAction("AtPopDeleteAll", "ポップアップ", "全消去", &TfmMain::AtPopDeleteAllExecute);
    ActPopDeleteSel =
        createAction("ActPopDeleteSel", "ポップアップ", "削除", &TfmMain::ActPopDeleteSelExecute);
    // The two restore commands are in the action list but in no menu.
    ActPopUndoSel = createAction("ActPopUndoSel", "ポップアップ", "元に戻す", &TfmMain::ActPopUndoSelExecute);
    ActEditUndoAll =
        createAction("ActEditUndoAll", "編集", "すべて元に戻す", &TfmMain::ActEditUndoAllExecute);
}

void TfmMain::buildMenus()
{
    QMenu* file = ActionMainMenuBar1->addMenu(QStringLiteral("ファイル"));
    addMenuItems(*file, {ActFileLoadStr, ActFileSaveStr, nullptr, AtFileExit});

    QMenu* edit = ActionMainMenuBar1->addMenu(QStringLiteral("編集"));
    // The menu bar shows delete-all under a caption of its own.
    auto* deleteAllItem = new QAction(QStringLiteral("全削除"), edit);
    connect(deleteAllItem, &QAction::triggered, AtPopDeleteAll, &QAction::trigger);
    addMenuItems(*edit, {ActPopSelAll, ActPopUnSel, nullptr, ActPopCopyID, ActPopCopyNew, ActPopCopyOld,
                         ActPopCopyCSV, ActPopCopyStr, nullptr, ActPopDeleteSel, nullptr, deleteAllItem});
    for (QMenu* menu : {file, edit})
        menu->setFont(ActionMainMenuBar1->font());

    PopActBarList = new QMenu(this);
    PopActBarList->setObjectName(QStringLiteral("PopActBarList"));
    addMenuItems(*PopActBarList,
                 {ActPopSelAll, ActPopUnSel, nullptr, ActPopCopyID, ActPopCopyNew, ActPopCopyOld,
                  ActPopCopyStr, ActPopCopyCSV, nullptr, ActPopDeleteSel, nullptr, AtPopDeleteAll});
}

// A file dialog with its filters, each a caption and, after a blank, the patterns in
// parentheses: the dialog shows the captions alone, so "全てのファイル(*.*)" can list every
// file ("*.*" alone would pass over names without a full stop).
std::unique_ptr<QFileDialog> TfmMain::createFileDialog(const QString& name, const QString& title,
                                                       const QStringList& filters)
{
    auto dialog = std::make_unique<QFileDialog>(this, title);
    dialog->setObjectName(name);
    // Qt's own dialog on every desktop: a desktop's native dialog may drop the title, the
    // filter captions or the Japanese texts.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilters(filters);
    dialog->setSizeGripEnabled(true);
    return dialog;
}

std::unique_ptr<QFileDialog> TfmMain::createOpDlg()
{
    auto dialog = createFileDialog(
        QStringLiteral("OpDlg"), QStringLiteral("ファイルの読込"),
        {QStringLiteral("STRファイル(*.str) (*.str)"), QStringLiteral("全てのファイル(*.*) (*)")});
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(QStringLiteral(".str"));
    return dialog;
}

std::unique_ptr<QFileDialog> TfmMain::createSvDlg()
{
    auto dialog = createFileDialog(QStringLiteral("SvDlg"), QStringLiteral("ファイルの保存"),
                                   {QStringLiteral("STRファイル(*.str) (*.str)")});
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setDefaultSuffix(QStringLiteral("str"));
    return dialog;
}

void TfmMain::FormCreate()
{
    // A code page that cannot be used is said once, at start; the table then has the default.
    if (!m_codePageSetting.empty() && !usableCodePage(m_codePageSetting))
        reportFailure(m_setup.files.settingsPath + " の CodePage「" + m_codePageSetting +
                      "」は使えません。コードページ " + std::to_string(CodePage::kDefault) + " を使います");
    SettingsFile settings(m_setup.files.settingsPath);
    m_rememberedOpenFile = settings.read(kFileSection, kOpenFileKey);
    m_rememberedSaveFile = settings.read(kFileSection, kSaveFileKey);
    m_openFileName = fromBytes(m_rememberedOpenFile);
    m_saveFileName = fromBytes(m_rememberedSaveFile);

    setAcceptDrops(true);

    PrgBar = new QProgressBar(StsBar);
    PrgBar->setObjectName(QStringLiteral("PrgBar"));
    PrgBar->setGeometry(0, 4, 100, StsBar->contentsRect().height() - 6);
    PrgBar->setRange(0, 100);
    PrgBar->setTextVisible(false);
    PrgBar->hide();
    m_feedback->setProgressBar(PrgBar);
    StsBarResize();
}

void TfmMain::FormDestroy()
{
    // The window is going away: the save's yield has nothing left to draw, and deferred
    // commands must not run on a window half destroyed.
    m_feedback->stopYielding();
    hide();
    writeExitFiles(*m_feedback);
    setAcceptDrops(false);
}

// Every end of the program that the process sees comes here, once: the window's destruction
// and an exit that skips it.
void TfmMain::writeExitFiles(Feedback& feedback)
{
    if (std::exchange(m_exitFilesWritten, true))
        return;
    try {
        keepPreviousBackup(m_setup.files.backupPath);
        SaveTable(m_setup.files.backupPath, m_table, feedback);
        SettingsFile settings(m_setup.files.settingsPath);
        rememberFileName(settings, kOpenFileKey, m_rememberedOpenFile, toBytes(m_openFileName));
        rememberFileName(settings, kSaveFileKey, m_rememberedSaveFile, toBytes(m_saveFileName));
    } catch (const std::exception& failure) {
        reportFailure(failureMessage(failure));
    }
}

void TfmMain::endOnSignal()
{
    m_reportOnStderr = true;
    if (m_busy)
        m_feedback->requestStop(true);
    if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog != this)
        dialog->close();
    close();
}

void TfmMain::endWithoutWindow()
{
    // Nothing may be drawn or asked now: the display may be gone.
    m_reportOnStderr = true;
    m_feedback->stopYielding();
    SilentFeedback silent;
    writeExitFiles(silent);
}

void TfmMain::runCommand(const std::function<void()>& command)
{
    if (m_busy) {
        m_deferred.push_back(command);
        return;
    }
    std::optional<std::string> failure;
    m_busy = true;
    try {
        command();
    } catch (const std::exception& caught) {
        failure = failureMessage(caught);
    }
    m_feedback->requestStop(false);
    m_feedback->flush();
    m_busy = false;
    returnFreeMemory();

    if (failure)
        reportFailure(*failure);
    for (std::function<void()>& deferred : std::exchange(m_deferred, {}))
        QMetaObject::invokeMethod(
            this, [this, deferred] { runCommand(deferred); }, Qt::QueuedConnection);
    if (m_closePending) {
        m_closePending = false;
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
    }
}

void TfmMain::reportFailure(const std::string& message)
{
    const QString text = QString::fromStdString(failureReportText(message));
    if (m_reportOnStderr)
        printFailure(text);
    else
        m_setup.reportFailure(isVisible() ? this : nullptr, QCoreApplication::applicationName(), text);
}

std::optional<QString> TfmMain::runFileDialog(QFileDialog& dialog, QString& fileName)
{
    // Each run gets a fresh dialog that starts from the file name alone (and its folder).
    dialog.selectFile(fileName);
    std::optional<QString> chosen = m_setup.runFileDialog(dialog);
    if (chosen)
        fileName = *chosen;
    return chosen;
}

void TfmMain::closeEvent(QCloseEvent* event)
{
    if (m_busy) {
        m_closePending = true;
        event->ignore();
        return;
    }
    event->accept();
}

bool TfmMain::acceptsDrop(const QMimeData* mimeData) const
{
    return !m_busy && !localPaths(mimeData).empty();
}

void TfmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfmMain::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfmMain::dropEvent(QDropEvent* event)
{
    if (!acceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The drop is answered first; the merge runs once the drag has ended.
    QMetaObject::invokeMethod(
        this,
        [this, paths = localPaths(event->mimeData())] {
            runCommand([this, paths] {
                for (const std::string& path : paths)
                    refuseAllButRegularFiles(path);
                WMDropFiles(paths);
            });
        },
        Qt::QueuedConnection);
}

bool TfmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StsBar && event->type() == QEvent::Resize)
        StsBarResize();
    // The view would copy its current cell on the copy key by itself: that is no command of
    // the window, and not what a user who selected rows expects.
    if (watched == LstView && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void TfmMain::StsBarResize()
{
    // Panel 0 takes all but 120 pixels; PrgBar starts 5 pixels after it, and 15 pixels stay
    // for the size grip. A bar narrower than 120 pixels leaves panel 0 empty.
    const QRect client = StsBar->contentsRect();
    const int panelWidth = std::max(0, client.width() - 120);
    m_statusPanel->setGeometry(client.left(), client.top() + 2, panelWidth, client.height() - 2);
    m_statusPanel->setVisible(panelWidth > 0);
    m_progressPanel->setGeometry(client.left() + panelWidth + 2, client.top() + 2,
                                 std::max(0, client.width() - panelWidth - 2), client.height() - 2);
    if (PrgBar)
        PrgBar->move(panelWidth + 5, PrgBar->y());
}

}  // namespace quillane
