#pragma once

#include <QAbstractTableModel>

#include <cstddef>

#include "table/row_table.h"

namespace quillane {

class CodePage;

// Shows the row table in the window's row list: the columns "#", "状態", "識別", "現テキスト", "前テキスト".
// Texts are decoded only for the cells being drawn, and only as far as a cell can show them.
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

private:
    RowTable& m_table;
    const CodePage& m_codePage;
    int m_shownRows = 0;
    bool m_everyRowSelectable = false;
};

}  // namespace quillane
