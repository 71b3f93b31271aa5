// The commands of the main window and the handlers of its list.

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QItemSelection>
#include <QTableView>

#include "merge/apply_merge_list.h"
#include "merge/drop_processing.h"
#include "merge/restore_rows.h"
#include "table/table_file.h"
#include "ui/code_page_text.h"
#include "ui/main_window.h"
#include "ui/regular_files_only.h"
#include "ui/row_selection_model.h"
#include "ui/row_table_model.h"
#include "ui/window_feedback.h"

namespace quillane {

namespace {

// The number of rows in `selection`, whose ranges are whole rows that do not overlap.
std::size_t rowsIn(const QItemSelection& selection)
{
    std::size_t rows = 0;
    for (const QItemSelectionRange& range : selection)
        rows += static_cast<std::size_t>(range.height());
    return rows;
}

}  // namespace

void TfmMain::ActFileLoadStrExecute()
{
    std::optional<QString> path = runFileDialog(*createOpDlg(), m_openFileName);
    if (!path)
        return;
    const std::string file = QFile::encodeName(*path).toStdString();
    refuseAllButRegularFiles(file);
    {
        BatchedUpdate update(m_table);
        LoadTable(file, m_table, m_codePage, *m_feedback);
    }
    LstView->scrollToTop();  // a fresh table is shown from its first row
}

void TfmMain::ActFileSaveStrExecute()
{
    std::optional<QString> path = runFileDialog(*createSvDlg(), m_saveFileName);
    if (!path)
        return;
    SaveTable(QFile::encodeName(*path).toStdString(), m_table, *m_feedback);
}

void TfmMain::AtFileExitExecute()
{
    close();
}

void TfmMain::ActPopSelAllExecute()
{
    LstView->selectAll();
}

void TfmMain::ActPopUnSelExecute()
{
    LstView->clearSelection();
}

void TfmMain::ActPopCopyIDExecute()
{
    copySelectedRows(CopyMode::Ids);
}

void TfmMain::ActPopCopyOldExecute()
{
    copySelectedRows(CopyMode::PreviousTexts);
}

void TfmMain::ActPopCopyNewExecute()
{
    copySelectedRows(CopyMode::CurrentTexts);
}

void TfmMain::ActPopCopyStrExecute()
{
    copySelectedRows(CopyMode::StrForm);
}

void TfmMain::ActPopCopyCSVExecute()
{
    copySelectedRows(CopyMode::CsvForm);
}

void TfmMain::copySelectedRows(CopyMode mode)
{
    const std::string text = CopySelectedRows(m_table, mode);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (text.empty())
        clipboard->clear();
    else
        clipboard->setText(toQString(m_codePage, text));
}

void TfmMain::AtPopDeleteAllExecute()
{
    BatchedUpdate update(m_table);
    m_table.deleteAll();
}

void TfmMain::ActPopDeleteSelExecute()
{
    BatchedUpdate update(m_table);
    m_table.deleteSelected();
}

void TfmMain::ActPopUndoSelExecute()
{
    BatchedUpdate update(m_table);
    RestoreRows(m_table, false, *m_feedback);
}

void TfmMain::ActEditUndoAllExecute()
{
    BatchedUpdate update(m_table);
    RestoreRows(m_table, true, *m_feedback);
}

void TfmMain::WMDropFiles(const std::vector<std::string>& paths)
{
    BatchedUpdate update(m_table);
    processDrop(paths, m_table, m_comparison, *m_feedback);
}

void TfmMain::LstViewColumnClick(int column)
{
    BatchedUpdate update(m_table);
    m_table.clickColumn(column);
}

void TfmMain::LstViewSelectItem(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The rows' flags are already set. The list reports the rows that became unselected
    // before those that became selected, and the message counts the selected rows at the
    // moment of each report.
    const std::size_t unselectedRows = rowsIn(deselected);
    const std::size_t selectedRows = rowsIn(selected);
    const std::size_t count = m_selection->selectedRowCount();
    if (unselectedRows > 0 && count - selectedRows == 0)
        m_feedback->showStatusLine(QString());
    if (selectedRows > 0 && count >= 2)
        m_feedback->showStatusLine(QStringLiteral("%1件のアイテムを選択").arg(count));
}

}  // namespace quillane
