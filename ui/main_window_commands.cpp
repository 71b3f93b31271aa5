// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the main window and the handlers of its list.

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QItemSelection>
#include <QLabel>

#include "merge/apply_merge_list.h"
#include "merge/drop_processing.h"
#include "merge/restore_rows.h"
#include "review/row_review.h"
#include "table/clipboard_text.h"
#include "table/table_file.h"
#include "ui/code_page_text.h"
#include "ui/main_window.h"
#include "ui/regular_files_only.h"
#include "ui/row_selection_model.h"
#include "ui/row_table_model.h"
#include "ui/row_table_view.h"
#include "ui/window_feedback.h"

namespace quillane {

namespace {

// The number of rows in `selection`, whose ranges are whole rows that do not overlap.
std::size_t rowsIn(const QItemSelection& selection)
{
    std::size_t rows = 0;
    for (const QItemSelectionRange& range : selection) {
        rows += static_cast<std::size_t>(range.height());
    }
    return rows;
}

}  // namespace

void MainWindow::openTable()
{
    std::optional<QString> path = runFileDialog(*createOpenDialog(), m_openFileName);
    if (!path) {
        return;
    }
    const std::string file = QFile::encodeName(*path).toStdString();
    refuseAllButRegularFiles(file);
    loadTable(file, m_table, m_codePage, *m_feedback);
    m_rowList->scrollToTop();  // a fresh table is shown from its first row
}

void MainWindow::saveTableAs()
{
    std::optional<QString> path = runFileDialog(*createSaveDialog(), m_saveFileName);
    if (!path) {
        return;
    }
    saveTable(QFile::encodeName(*path).toStdString(), m_table, *m_feedback);
}

void MainWindow::exitProgram()
{
    close();
}

void MainWindow::selectAllRows()
{
    m_rowList->selectAll();
}

void MainWindow::unselectAllRows()
{
    m_rowList->clearSelection();
}

void MainWindow::copyIds()
{
    copyToClipboard(copySelectedTexts(m_table, Column::Id));
}

void MainWindow::copyPreviousTexts()
{
    copyToClipboard(copySelectedTexts(m_table, Column::PreviousText));
}

void MainWindow::copyCurrentTexts()
{
    copyToClipboard(copySelectedTexts(m_table, Column::CurrentText));
}

void MainWindow::copyStrForm()
{
    copyToClipboard(copySelectedRows(m_table, CopyForm::Str));
}

void MainWindow::copyCsvForm()
{
    copyToClipboard(copySelectedRows(m_table, CopyForm::Csv));
}

void MainWindow::copyToClipboard(const std::string& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (text.empty()) {
        clipboard->clear();
    } else {
        clipboard->setText(toQString(m_codePage, text));
    }
}

void MainWindow::deleteAllRows()
{
    m_table.deleteAll();
}

void MainWindow::deleteSelectedRows()
{
    m_table.deleteSelected();
}

void MainWindow::restoreSelectedRows()
{
    restoreRows(m_table, false, *m_feedback);
}

void MainWindow::restoreAllRows()
{
    restoreRows(m_table, true, *m_feedback);
}

void MainWindow::mergeDroppedFiles(const std::vector<std::string>& paths)
{
    // A drop that fails, or is stopped, leaves the table as it was, and the status line shows
    // again what it showed before the drop.
    const QString statusLine = m_statusPanel->text();
    try {
        processDrop(paths, m_table, m_comparison, *m_feedback);
    } catch (...) {
        m_feedback->showStatusLine(statusLine);
        throw;
    }
    // The rows the merge changed are checked, the window drawn meanwhile; the list and the
    // count of rows with findings are refreshed when the check ends.
    reviewRows(m_table, m_codePage, *m_feedback);
}

void MainWindow::sortByColumn(int column)
{
    m_table.clickColumn(kColumns[static_cast<std::size_t>(column)]);
}

void MainWindow::showSelectionCount(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The rows' flags are already set. The list reports the rows that became unselected
    // before those that became selected, and the message counts the selected rows at the
    // moment of each report.
    const std::size_t unselectedRows = rowsIn(deselected);
    const std::size_t selectedRows = rowsIn(selected);
    const std::size_t count = m_selection->selectedRowCount();
    if (unselectedRows > 0 && count - selectedRows == 0) {
        m_feedback->showStatusLine(QString());
    }
    if (selectedRows > 0 && count >= 2) {
        m_feedback->showStatusLine(QStringLiteral("%1件のアイテムを選択").arg(count));
    }
}

}  // namespace quillane
