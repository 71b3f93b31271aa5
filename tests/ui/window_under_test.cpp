// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_under_test.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include "files/entry_list.h"
#include "files/str_file.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "support/str_entries.h"
#include "ui/code_page_text.h"

namespace quillane::test {

namespace {

// The file a dialog opens with; a save dialog without one reports its folder instead.
QString preselectedFile(const QFileDialog& dialog)
{
    // value(0) gives an empty text when nothing is selected, where first() would need a non-empty
    // list.
    const QString file = dialog.selectedFiles().value(0);
    return QFileInfo(file).isDir() ? QString() : file;
}

}  // namespace

// The callbacks capture this object and fill its members, so it must outlive the window. A second
// run after end() keeps the folder, the recorded dialogs and failures, and any answers not yet
// used.
void WindowUnderTest::start()
{
    WindowSetup setup;
    setup.files = userFilesIn(m_filesFolder.empty() ? folder.path("") : m_filesFolder);
    setup.runFileDialog = [this](QFileDialog& dialog) -> std::optional<QString> {
        // The dialog is never shown. Its setup is recorded before an answer is taken, so a
        // cancelled dialog is recorded too.
        dialogs.push_back({dialog.objectName(), dialog.windowTitle(), dialog.nameFilters(),
                           dialog.defaultSuffix(), dialog.acceptMode(), dialog.fileMode(),
                           !dialog.testOption(QFileDialog::DontConfirmOverwrite),
                           dialog.testOption(QFileDialog::DontUseNativeDialog), preselectedFile(dialog)});
        // An empty queue and a queued null text both end as nullopt, a cancel. A dialog the test
        // did not expect therefore does not block it.
        const QString answer = answers.empty() ? QString() : answers.front();
        if (!answers.empty()) {
            answers.pop_front();
        }
        return answer.isNull() ? std::nullopt : std::optional<QString>(answer);
    };
    setup.reportFailure = [this](QWidget*, const QString& caption, const QString& text) {
        failures.push_back({caption, text});
    };
    setup.yieldIntervalMs = 0;
    m_window = std::make_unique<MainWindow>(std::move(setup));
    m_window->show();
    // Delivers the events show() has left queued before a test reads or clicks anything.
    QCoreApplication::processEvents();
}

void WindowUnderTest::end()
{
    // Nothing that uses the window may be called from here until the next start(). A second end(),
    // as from the destructor, does nothing.
    m_window.reset();
}

QAction& WindowUnderTest::action(const char* name)
{
    auto* found = m_window->findChild<QAction*>(QString::fromLatin1(name));
    if (!found) {
        // qFatal ends the whole test program, so a misspelt name shows up by name and not as a
        // null dereference.
        qFatal("no action %s", name);
    }
    return *found;
}

void WindowUnderTest::trigger(const char* name)
{
    // The command runs before this returns, so the answer to its file dialog must be queued
    // beforehand.
    action(name).trigger();
}

QString WindowUnderTest::statusLine()
{
    return m_window->findChild<QLabel*>(QStringLiteral("StsBarPanel0"))->text();
}

QTableView& WindowUnderTest::list()
{
    return *m_window->findChild<QTableView*>(QStringLiteral("LstView"));
}

int WindowUnderTest::rowCount()
{
    return list().model()->rowCount();
}

QStringList WindowUnderTest::row(int position)
{
    QStringList cells;
    for (int column = 0; column < list().model()->columnCount(); ++column) {
        // Positions are rows of the view's own model, as in column() and clickRow(), so the three
        // agree after a sort as well.
        cells << list().model()->index(position, column).data().toString();
    }
    return cells;
}

QStringList WindowUnderTest::column(int column)
{
    QStringList cells;
    for (int position = 0; position < rowCount(); ++position) {
        cells << list().model()->index(position, column).data().toString();
    }
    return cells;
}

void WindowUnderTest::clickRow(int position, bool control)
{
    QTableView& view = list();
    // Item views take mouse events on their viewport, and visualRect is in its coordinates.
    // Nothing is scrolled here, so the row must be in view.
    const QPoint centre = view.visualRect(view.model()->index(position, 2)).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, control ? Qt::ControlModifier : Qt::NoModifier,
                      centre);
}

void WindowUnderTest::clickHeader(int column)
{
    QHeaderView* header = list().horizontalHeader();
    // The middle of the section keeps clear of its edges, where a press would start a resize. A
    // section at 60 that is 100 wide is clicked at 110.
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

void WindowUnderTest::cancelDialogOf(const char* command)
{
    // The null text goes to the back of the queue, so an answer left over from earlier would be
    // taken first.
    answerDialog(QString());
    trigger(command);
}

void WindowUnderTest::load(const std::string& path)
{
    answerDialog(QString::fromStdString(path));
    trigger("ActFileLoadStr");
}

bool WindowUnderTest::drop(const std::vector<std::string>& paths, Qt::DropActions offered,
                           Qt::KeyboardModifiers modifiers)
{
    // The events only point to this local object. It is gone when the function returns, so the
    // window has to take the paths out during the drop, before the merge runs.
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths) {
        urls << QUrl::fromLocalFile(QString::fromStdString(path));
    }
    data.setUrls(urls);
    const QPoint position(100, 100);
    QDragEnterEvent enter(position, offered, &data, Qt::LeftButton, modifiers);
    QDragMoveEvent move(position, offered, &data, Qt::LeftButton, modifiers);
    QDropEvent drop(position, offered, &data, Qt::LeftButton, modifiers);
    proposedDropAction = drop.proposedAction();
    dropAnswers.clear();
    // Enter and move events are drop events by inheritance, so one loop sends all three in the
    // desktop's order. It stops at the first refusal: a refused move leaves one entry in
    // dropAnswers, and the drop is never sent.
    for (QDropEvent* step : std::initializer_list<QDropEvent*>{&enter, &move, &drop}) {
        QCoreApplication::sendEvent(m_window.get(), step);
        if (!step->isAccepted()) {
            return false;
        }
        dropAnswers.push_back(step->dropAction());
    }
    return true;
}

std::string writeStrFile(const TempDir& dir, const std::string& name,
                         const std::vector<std::pair<std::string, std::string>>& entries)
{
    CodePage codePage;
    EntryList list;
    for (const auto& [id, text] : entries) {
        // ID and text are both converted, so the list holds code page bytes as they go into the
        // file.
        list.append(codePage.fromUtf8(id), codePage.fromUtf8(text));
    }
    SilentFeedback feedback;
    const std::string path = dir.path(name);
    test::writeStrEntries(path, list, feedback);
    return path;
}

std::vector<std::pair<std::string, std::string>> numberedEntries(int count)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 1; i <= count; ++i) {
        // Entry n stands at index n - 1. A count of 0 gives no entries.
        entries.emplace_back("IDS_" + std::to_string(i), "テキスト" + std::to_string(i));
    }
    return entries;
}

std::string writeShiftJisFile(const TempDir& dir, const std::string& name,
                              const std::vector<std::string>& lines)
{
    CodePage codePage;
    std::string bytes;
    for (const std::string& line : lines) {
        // The last line gets its CR LF too, and no lines at all make an empty file.
        bytes += codePage.fromUtf8(line) + "\r\n";
    }
    return dir.write(name, bytes);
}

QString readShiftJisFile(const std::string& path)
{
    CodePage codePage;
    return toQString(codePage, readFile(path));
}

}  // namespace quillane::test
