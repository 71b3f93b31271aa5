// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QIcon>

#include <cstddef>
#include <optional>

#include "review/character_diff.h"
#include "table/row_table.h"
#include "ui/changed_characters.h"

namespace quillane {

class CodePage;

// Shows the row table in the window's row list: the columns "#", "状態", "識別", "現テキスト", "前テキスト".
// Texts are decoded only for the cells being drawn, and only as far as a cell can show them.
// A row with findings has a warning icon in its "状態" cell and names them in every cell's tooltip.
// The table tells the model when its outermost batched update ends, and the model then
// refreshes the view once; until then the view keeps the row count it had, and rows that are
// gone meanwhile draw empty, so a repaint while an operation yields never reads past the table.
class RowTableModel : public QAbstractTableModel, public RowTableObserver {
    Q_OBJECT
public:
    // A cell shows one line of a few hundred characters at most: of a longer text only this
    // many bytes are decoded (cut at a character boundary), so that a huge text costs no more
    // to draw than a short one and is never decoded whole.
    static constexpr std::size_t kShownTextBytes = 4096;

    // In a row that a merge replaced whole or in part ("全置", "部置"), a text cell's changed
    // characters: the spans (std::vector<CharacterSpan>) of its shown text that the other text
    // cell lacks, as diffCharacters finds them in the two shown texts. Nothing for the other
    // rows and cells, nor when the texts are too long to compare: the two cells' tooltip then
    // says so.
    static constexpr int kChangedCharactersRole = Qt::UserRole;

    RowTableModel(RowTable& table, const CodePage& codePage, QObject* parent = nullptr);
    ~RowTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // While set, every row is selectable, selected or not (RowTableView says when).
    void setEveryRowSelectable(bool everyRow) { m_everyRowSelectable = everyRow; }

    void tableUpdateBegins() override {}
    void tableUpdateEnds() override;

signals:
    // The view was refreshed after the table's update ended: whatever changed the rows is done.
    void tableRefreshed();

private:
    // The findings of the cell's row, then, for a text cell whose texts are too long to compare,
    // that they are; nothing when there is neither.
    QVariant toolTip(const QModelIndex& index) const;
    // For a text cell of a row that a merge replaced whole or in part, the diff of the row's
    // two shown texts (none when they are too long to compare); nullptr for any other cell.
    const std::optional<CharacterDiff>* diffOfTextCell(const QModelIndex& index) const;

    RowTable& m_table;
    const CodePage& m_codePage;
    mutable ChangedCharacters m_changedCharacters;  // computed as cells are drawn
    QIcon m_findingIcon;                            // the style's warning icon
    int m_shownRows = 0;
    bool m_everyRowSelectable = false;
};

}  // namespace quillane
