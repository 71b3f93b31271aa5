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
#include "ui/row_table_model.h"
#include "ui/window_feedback.h"

namespace quillane {

namespace {

// Sets the selected flags of the rows in `selection`; the number of rows that changed.
std::size_t setSelectedFlags(RowTable& table, const QItemSelection& selection, bool selected)
{
    std::size_t changed = 0;
    for (const QItemSelectionRange& range : selection) {
        const std::size_t last = std::min(static_cast<std::size_t>(range.bottom()) + 1, table.count());
        for (std::size_t position = static_cast<std::size_t>(range.top()); position < last; ++position) {
            Row& row = table.at(position);
            if (row.selected != selected) {
                row.selected = selected;
                ++changed;
            }
        }
    }
    return changed;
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
    if (m_showingSelection)
        return;
    // The list reports the rows that became unselected before those that became selected,
    // and the message counts the selected rows at the moment of each report.
    const std::size_t unselectedRows = setSelectedFlags(m_table, deselected, false);
    const std::size_t selectedRows = setSelectedFlags(m_table, selected, true);
    const std::size_t count = m_table.selectedCount();
    if (unselectedRows > 0 && count - selectedRows == 0)
        m_feedback->showStatusLine(QString());
    if (selectedRows > 0 && count >= 2)
        m_feedback->showStatusLine(QStringLiteral("%1件のアイテムを選択").arg(count));
}

void TfmMain::showTableSelection()
{
    // After the rows were replaced, the view selects what the rows' flags say, in ranges.
    QItemSelection selection;
    const std::vector<Row>& rows = m_table.rows();
    const int lastColumn = m_model->columnCount() - 1;
    for (std::size_t first = 0; first < rows.size();) {
        if (!rows[first].selected) {
            ++first;
            continue;
        }
        std::size_t end = first + 1;
        while (end < rows.size() && rows[end].selected)
            ++end;
        selection.select(m_model->index(static_cast<int>(first), 0),
                         m_model->index(static_cast<int>(end - 1), lastColumn));
        first = end;
    }
    // Cleared, then selected: the selection model compares an old selection with a new one
    // range against range, which for many scattered rows takes quadratic time; against an
    // empty selection it compares nothing.
    QItemSelectionModel* selectionModel = LstView->selectionModel();
    m_showingSelection = true;
    selectionModel->clearSelection();
    selectionModel->select(selection, QItemSelectionModel::Select);
    m_showingSelection = false;
}

}  // namespace quillane
