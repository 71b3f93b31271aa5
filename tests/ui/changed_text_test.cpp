// SPDX-License-Identifier: GPL-3.0-or-later
// The characters a merge changed, marked in the list's text cells: which cells carry which
// spans, the bound on long texts, and what the marks change in the drawn list.

#include <QImage>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include <string>
#include <vector>

#include "review/character_diff.h"
#include "ui/row_table_model.h"
#include "window_under_test.h"

using quillane::CharacterSpan;
using quillane::RowTableModel;
using quillane::test::WindowUnderTest;

namespace {

using Spans = std::vector<CharacterSpan>;

constexpr int kCurrentText = 3;
constexpr int kPreviousText = 4;

// A table of four rows and a drop that leaves them 同一, 全置, untouched and 部置, and adds one.
void loadAndMerge(WindowUnderTest& run)
{
    run.load(writeStrFile(
        run.folder, "table.str",
        {{"IDS_A", "りんご"}, {"IDS_B", "みかん"}, {"IDS_C", "ぶどう"}, {"MSG_D", "りんごとみかんを保存"}}));
    const std::string strings =
        writeStrFile(run.folder, "drop.str", {{"IDS_A", "りんご"}, {"IDS_B", "蜜柑"}, {"IDS_NEW", "新しい"}});
    const std::string pairs = writeShiftJisFile(run.folder, "pairs.csv", {",りんご,林檎"});
    QVERIFY(run.drop({strings, pairs}));
    QTRY_COMPARE(run.rowCount(), 5);
}

QVariant cellData(WindowUnderTest& run, int row, int column, int role)
{
    return run.list().model()->index(row, column).data(role);
}

Spans spansOf(WindowUnderTest& run, int row, int column)
{
    const QVariant spans = cellData(run, row, column, RowTableModel::kChangedCharactersRole);
    return spans.isValid() ? spans.value<Spans>() : Spans{};
}

// The list as drawn, with its own delegate or with Qt's plain one.
QImage drawnList(QTableView& list, bool marked)
{
    QAbstractItemDelegate* own = list.itemDelegate();
    QStyledItemDelegate plain;
    if (!marked) {
        list.setItemDelegate(&plain);
    }
    const QImage image = list.viewport()->grab().toImage();
    list.setItemDelegate(own);
    return image;
}

// Whether the two images have the same pixels in the columns [left, right) of `rect`.
bool samePixels(const QImage& a, const QImage& b, const QRect& rect, int left, int right)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = left; x < right; ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// Whether a line of pixels of `colour` runs under [left, right) somewhere in `rect`.
bool hasLine(const QImage& image, const QRect& rect, int left, int right, QColor colour)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        bool whole = true;
        for (int x = left; x < right && whole; ++x) {
            whole = image.pixelColor(x, y) == colour;
        }
        if (whole) {
            return true;
        }
    }
    return false;
}

}  // namespace

class ChangedTextTest : public QObject {
    Q_OBJECT
private slots:
    void theTextCellsOfAMergedRowCarryWhatChanged()
    {
        WindowUnderTest run;
        loadAndMerge(run);
        QCOMPARE(run.column(1), QStringList({"同一", "全置", "", "部置", "追加"}));

        // 全置: "みかん" became "蜜柑", nothing in common.
        QCOMPARE(spansOf(run, 1, kCurrentText), Spans({{0, 2}}));
        QCOMPARE(spansOf(run, 1, kPreviousText), Spans({{0, 3}}));
        // 部置: "りんご" became "林檎" inside a longer text.
        QCOMPARE(spansOf(run, 3, kCurrentText), Spans({{0, 2}}));
        QCOMPARE(spansOf(run, 3, kPreviousText), Spans({{0, 3}}));
        // Other statuses and other cells carry nothing.
        for (const int row : {0, 2, 4}) {
            for (const int column : {kCurrentText, kPreviousText}) {
                QVERIFY(!cellData(run, row, column, RowTableModel::kChangedCharactersRole).isValid());
            }
        }
        for (const int column : {0, 1, 2}) {
            QVERIFY(!cellData(run, 1, column, RowTableModel::kChangedCharactersRole).isValid());
        }

        // The spans follow their rows through a sort (by ID, descending: MSG_D first) ...
        run.clickHeader(2);
        run.clickHeader(2);
        QCOMPARE(run.column(2), QStringList({"MSG_D", "IDS_NEW", "IDS_C", "IDS_B", "IDS_A"}));
        QCOMPARE(spansOf(run, 0, kCurrentText), Spans({{0, 2}}));
        QCOMPARE(spansOf(run, 3, kPreviousText), Spans({{0, 3}}));
        // ... and go with the statuses.
        run.trigger("ActEditUndoAll");
        QVERIFY(!cellData(run, 0, kCurrentText, RowTableModel::kChangedCharactersRole).isValid());
    }

    void textsTooLongToCompareShowNoMarksAndSaySo()
    {
        WindowUnderTest run;
        const std::string thousand(1000, 'x');  // 1001 characters against 1000: 1000 pairs too many
        run.load(writeStrFile(run.folder, "table.str", {{"IDS_LONG", thousand + "x"}, {"IDS_SHORT", "x"}}));
        QVERIFY(
            run.drop({writeStrFile(run.folder, "drop.str", {{"IDS_LONG", thousand}, {"IDS_SHORT", "y"}})}));
        QTRY_COMPARE(run.column(1), QStringList({"全置", "全置"}));

        const QString tooLong = QStringLiteral("違いが長すぎて表示できません");
        for (const int column : {kCurrentText, kPreviousText}) {
            QVERIFY(!cellData(run, 0, column, RowTableModel::kChangedCharactersRole).isValid());
            QCOMPARE(cellData(run, 0, column, Qt::ToolTipRole).toString(), tooLong);
            QVERIFY(!cellData(run, 1, column, Qt::ToolTipRole).isValid());
        }
        QVERIFY(!cellData(run, 0, 2, Qt::ToolTipRole).isValid());
        QCOMPARE(spansOf(run, 1, kCurrentText), Spans({{0, 1}}));
    }

    // The marked characters are drawn differently, and nothing else: the text, its place and
    // the rest of the list are what Qt's own delegate draws. So in a selected row and in a dark
    // palette, with a line in the text's colour under the marked characters.
    void onlyTheMarkedCharactersAreDrawnDifferently()
    {
        WindowUnderTest run;
        loadAndMerge(run);
        QTableView& list = run.list();
        const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;

        QPalette dark = list.palette();
        dark.setColor(QPalette::Base, QColor(0x30, 0x30, 0x30));
        dark.setColor(QPalette::Text, Qt::white);
        dark.setColor(QPalette::Highlight, QColor(0x12, 0x60, 0x8a));
        dark.setColor(QPalette::HighlightedText, QColor(0xf9, 0xf9, 0xf9));
        for (const QPalette& palette : {list.palette(), dark}) {
            list.setPalette(palette);
            for (const bool selected : {false, true}) {
                if (selected) {
                    run.clickRow(3);
                } else {
                    list.clearSelection();
                }
                const QImage marked = drawnList(list, true);
                const QImage plain = drawnList(list, false);

                // Row 3's current text "林檎とみかんを保存": "林檎" is marked, the rest is not.
                const QRect cell = list.visualRect(list.model()->index(3, kCurrentText));
                const int textLeft = cell.left() + margin;
                const int markEnd = textLeft + list.fontMetrics().horizontalAdvance(QStringLiteral("林檎"));
                QVERIFY(!samePixels(marked, plain, cell, textLeft, markEnd));
                QVERIFY(samePixels(marked, plain, cell, markEnd + 1, cell.right()));
                const QColor text = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
                QVERIFY(hasLine(marked, cell, textLeft + 1, markEnd - 1, text));

                // Row 2 is untouched, row 0 同一: drawn as before, and so is the ID of row 3.
                for (const QModelIndex& index :
                     {list.model()->index(2, kCurrentText), list.model()->index(0, kCurrentText),
                      list.model()->index(3, 2)}) {
                    const QRect other = list.visualRect(index);
                    QVERIFY(samePixels(marked, plain, other, other.left(), other.right() + 1));
                }
            }
        }
    }
};

QTEST_MAIN(ChangedTextTest)
#include "changed_text_test.moc"
