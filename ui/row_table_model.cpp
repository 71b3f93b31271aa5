// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/row_table_model.h"

#include <QApplication>
#include <QStringList>
#include <QStyle>

#include <string_view>

#include "review/row_review.h"
#include "table/column.h"
#include "ui/code_page_text.h"
#include "ui/finding_text.h"

namespace quillane {

namespace {

// Answers the view's questions about cells, headers and flags straight from the row table,
// decoding texts on demand. data() hands the changed-characters and tooltip roles to their own
// paths, then checks the row and picks the value by column. The view is told m_shownRows, which
// after construction changes only in tableUpdateEnds(); during an update the table may be shorter,
// so whatever reads a row compares it with m_table.count() first. Diffs are asked for by row
// position, so m_changedCharacters is cleared when an update ends.
const char* caption(Column column)
{
    switch (column) {
        case Column::RowNumber:
            return "#";
        case Column::Status:
            return "状態";
        case Column::Id:
            return "識別";
        case Column::CurrentText:
            return "現テキスト";
        case Column::PreviousText:
            break;
    }
    return "前テキスト";
}

// The column of a valid index, which lies within columnCount.
Column columnOf(const QModelIndex& index)
{
    // Callers test isValid() first: an invalid index has column -1, which the cast would turn into
    // a huge subscript.
    return kColumns[static_cast<std::size_t>(index.column())];
}

// Whether a column shows one of a row's two texts, whose changed characters are marked.
bool showsAText(Column column)
{
    switch (column) {
        case Column::CurrentText:
        case Column::PreviousText:
            return true;
        case Column::RowNumber:
        case Column::Status:
        case Column::Id:
            break;
    }
    return false;
}

// The start of `text` that a cell shows: at most kShownTextBytes, ending on a character boundary.
std::string_view shownPart(const CodePage& codePage, std::string_view text)
{
    if (text.size() <= RowTableModel::kShownTextBytes) {
        return text;
    }
    std::size_t end = 0;
    // Steps by whole characters, so a multi-byte one is never split. With 4095 bytes taken and a
    // two-byte character next, `next` becomes 4097, the loop stops and `end` stays 4095. The text
    // is longer than the limit here, so `end` stays inside it.
    for (std::size_t next; (next = end + codePage.charLength(text, end)) <= RowTableModel::kShownTextBytes;) {
        end = next;
    }
    return text.substr(0, end);
}

}  // namespace

RowTableModel::RowTableModel(RowTable& table, const CodePage& codePage, QObject* parent)
    : QAbstractTableModel(parent),
      m_table(table),
      m_codePage(codePage),
      m_changedCharacters(codePage),
      m_findingIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning)),
      m_shownRows(static_cast<int>(table.count()))
{
    m_table.setObserver(this);
}

RowTableModel::~RowTableModel()
{
    // The table is used here, so it must outlive the model; without this it would go on notifying
    // a destroyed observer.
    m_table.setObserver(nullptr);
}

int RowTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : m_shownRows;
}

int RowTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(kColumns.size());
}

QVariant RowTableModel::data(const QModelIndex& index, int role) const
{
    if (role == kChangedCharactersRole) {
        const std::optional<CharacterDiff>* diff = diffOfTextCell(index);
        // Two kinds of nothing meet here: a null pointer for a cell that has no diff, an empty
        // optional for texts too long to compare. toolTip() tells them apart.
        if (diff == nullptr || !*diff) {
            return {};
        }
        return QVariant::fromValue(columnOf(index) == Column::CurrentText ? (*diff)->added
                                                                          : (*diff)->removed);
    }
    if (role == Qt::ToolTipRole) {
        return toolTip(index);
    }
    // The row can be valid for the view and yet past the table's end while an update is under way.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= m_table.count()) {
        return {};
    }
    const Row& row = m_table.at(static_cast<std::size_t>(index.row()));
    const Column column = columnOf(index);
    // A row with findings: a warning icon before its status word.
    if (role == Qt::DecorationRole && column == Column::Status && row.findings != 0) {
        return m_findingIcon;
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (column) {
        case Column::RowNumber:
            return QString::fromLatin1(formatRowNumber(row.number));
        case Column::Status:
            return QString::fromUtf8(statusWordUtf8(row.status));
        case Column::Id:
            return toQString(m_codePage, shownPart(m_codePage, row.id));
        case Column::CurrentText:
            return toQString(m_codePage, shownPart(m_codePage, row.text));
        case Column::PreviousText:
            break;
    }
    return toQString(m_codePage, shownPart(m_codePage, row.previous));
}

QVariant RowTableModel::toolTip(const QModelIndex& index) const
{
    QStringList lines;
    if (index.isValid() && static_cast<std::size_t>(index.row()) < m_table.count()) {
        const Row& row = m_table.at(static_cast<std::size_t>(index.row()));
        if (row.findings != 0) {
            for (const Finding& finding : findingsOfRow(row, m_codePage)) {
                lines << findingText(finding);
            }
        }
    }
    const std::optional<CharacterDiff>* diff = diffOfTextCell(index);
    // Not null but empty: the cell should have marks, and the comparison was given up.
    if (diff != nullptr && !*diff) {
        lines << QStringLiteral("違いが長すぎて表示できません");
    }
    return lines.isEmpty() ? QVariant() : QVariant(plainToolTip(lines));
}

const std::optional<CharacterDiff>* RowTableModel::diffOfTextCell(const QModelIndex& index) const
{
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= m_table.count() ||
        !showsAText(columnOf(index))) {
        return nullptr;
    }
    const auto position = static_cast<std::size_t>(index.row());
    const Row& row = m_table.at(position);
    if (row.status != RowStatus::Replaced && row.status != RowStatus::Partial) {
        return nullptr;
    }
    // Both texts are cut just as data() cuts them for display, so the spans fit what the cell
    // shows. The pointer leads to what of() returned by reference; callers read it at once and do
    // not keep it.
    return &m_changedCharacters.of(position, shownPart(m_codePage, row.previous),
                                   shownPart(m_codePage, row.text));
}

QVariant RowTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(kColumns.size())) {
        return {};
    }
    return QString::fromUtf8(caption(kColumns[static_cast<std::size_t>(section)]));
}

Qt::ItemFlags RowTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= m_table.count()) {
        return Qt::NoItemFlags;
    }
    // Selectable while selected: RowSelectionModel says why.
    const bool selectable =
        m_everyRowSelectable || m_table.at(static_cast<std::size_t>(index.row())).selected;
    // An unselected row stays enabled, so it can still become the current row.
    return selectable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
}

void RowTableModel::tableUpdateEnds()
{
    const int rows = static_cast<int>(m_table.count());
    // Cleared before the view is told anything, since the signals below can make it ask for diffs
    // at once, and a position may now hold another row.
    m_changedCharacters.clear();
    // An empty table takes the reset even when it was empty before, as it has no cells for
    // dataChanged to name. 500 rows sorted stay 500 and keep the layout; 500 grown to 503 are
    // reset.
    if (rows == m_shownRows && rows > 0) {
        // Same number of rows (a sort, a merge that added none): every cell may have changed,
        // but the view keeps its layout, its scroll position and its current row.
        emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
    } else {
        beginResetModel();
        // The count changes between the two reset calls, so the view never sees a new count
        // without being told.
        m_shownRows = rows;
        endResetModel();
    }
    emit tableRefreshed();
}

}  // namespace quillane
