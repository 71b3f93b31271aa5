// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/row_finder.h"

#include <QApplication>

#include "table/row_table.h"
#include "ui/find_bar.h"
#include "ui/row_table_view.h"

namespace quillane {

// Moves the row list to a row that matches the search text, has findings or was changed by the
// merge. Each search hands findRow() a row test and a starting row, and goTo() turns the result
// into a move or a beep. Only findText() also reports the outcome in the find bar.
RowFinder::RowFinder(const RowTable& table, const CodePage& codePage, RowTableView& list, FindBar& findBar)
    : m_table(table), m_codePage(codePage), m_list(list), m_findBar(findBar)
{
}

void RowFinder::findText(SearchDirection direction)
{
    const QString text = m_findBar.text();
    // With nothing to search for, the command opens the find bar instead, and the current row
    // stays.
    if (text.isEmpty()) {
        m_findBar.open();
        return;
    }
    const TextSearch search(text.toStdString(), m_codePage);
    const std::optional<FoundRow> found =
        findRow(m_table, currentRow(), direction, [&search](const Row& row) { return search.occursIn(row); });
    if (!goTo(found)) {
        m_findBar.showMessage(QStringLiteral("見つかりません"));
    } else if (found->wrapped) {
        m_findBar.showMessage(direction == SearchDirection::Forward
                                  ? QStringLiteral("末尾に達したので先頭から検索しました")
                                  : QStringLiteral("先頭に達したので末尾から検索しました"));
    } else {
        // An ordinary hit clears the message an earlier search may have left.
        m_findBar.showMessage(QString());
    }
}

void RowFinder::goToFindings(SearchDirection direction)
{
    goTo(findRow(m_table, currentRow(), direction, [](const Row& row) { return hasFindings(row); }));
}

void RowFinder::goToChange(SearchDirection direction)
{
    goTo(findRow(m_table, currentRow(), direction, [](const Row& row) { return isChangedByMerge(row); }));
}

void RowFinder::goToFirstFindings()
{
    // No starting row is given, so the current row does not influence which row is found.
    goTo(findRow(m_table, std::nullopt, SearchDirection::Forward,
                 [](const Row& row) { return hasFindings(row); }));
}

std::optional<std::size_t> RowFinder::currentRow() const
{
    const int row = m_list.currentIndex().row();
    // An invalid index has row -1. In a table of 5 rows only 0 to 4 are passed on.
    if (row < 0 || static_cast<std::size_t>(row) >= m_table.count()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(row);
}

bool RowFinder::goTo(const std::optional<FoundRow>& found)
{
    if (!found) {
        QApplication::beep();
        return false;
    }
    m_list.goToRow(static_cast<int>(found->position));
    return true;
}

}  // namespace quillane
