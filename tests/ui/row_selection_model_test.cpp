// SPDX-License-Identifier: GPL-3.0-or-later
// The list's selection, kept in the rows' flags, against Qt's own selection model: the same
// clicks, drags and keys on both must select the same rows and report the same changes.

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <memory>
#include <random>
#include <set>
#include <string>

#include "platform/code_page.h"
#include "table/row_table.h"
#include "ui/row_selection_model.h"
#include "ui/row_table_model.h"
#include "ui/row_table_view.h"

using namespace quillane;

namespace {

constexpr int kRows = 40;

// Rows of one height and five columns of one width, so that both lists lay out alike.
void setUpList(QTableView& list)
{
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.verticalHeader()->hide();
    list.horizontalHeader()->hide();  // the captions differ, the viewports must not
    list.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list.verticalHeader()->setDefaultSectionSize(20);
    list.horizontalHeader()->setDefaultSectionSize(60);
    list.resize(400, 300);  // about twelve rows show: keys scroll, and a click below the rows hits none
    list.show();
}

// The rows a change reports, read from Qt's item ranges.
std::set<int> rowsOf(const QItemSelection& selection)
{
    std::set<int> rows;
    for (const QItemSelectionRange& range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows.insert(row);
        }
    }
    return rows;
}

// The rows that the changes of one step made selected and unselected, each counted once.
struct StepChanges {
    std::set<int> selected;
    std::set<int> deselected;
};

StepChanges changesOf(QSignalSpy& spy)
{
    StepChanges changes;
    for (const QList<QVariant>& signal : spy) {
        for (int row : rowsOf(signal.at(1).value<QItemSelection>())) {
            if (!changes.selected.erase(row)) {
                changes.deselected.insert(row);
            }
        }
        for (int row : rowsOf(signal.at(0).value<QItemSelection>())) {
            if (!changes.deselected.erase(row)) {
                changes.selected.insert(row);
            }
        }
    }
    spy.clear();
    return changes;
}

const std::array<Qt::KeyboardModifiers, 4> kModifiers = {
    Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier, Qt::ControlModifier | Qt::ShiftModifier};

// One random step of a user, done the same way on a list.
struct Step {
    enum Kind { Click, Drag, Key, SelectAll, ClearSelection, ClickBelowRows } kind;
    int row;
    int toRow;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;

    void doOn(QTableView& list) const
    {
        const auto centre = [&](int r) { return list.visualRect(list.model()->index(r, 2)).center(); };
        switch (kind) {
            case Click:
                list.scrollTo(list.model()->index(row, 0));
                QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, centre(row));
                break;
            case Drag:
                list.scrollTo(list.model()->index(row, 0));
                QTest::mousePress(list.viewport(), Qt::LeftButton, modifiers, centre(row));
                {
                    // Sent to this list: a moved cursor would reach whichever window lies on top.
                    const QPoint to = centre(toRow);
                    QMouseEvent move(QEvent::MouseMove, to, list.viewport()->mapToGlobal(to), Qt::NoButton,
                                     Qt::LeftButton, modifiers);
                    QApplication::sendEvent(list.viewport(), &move);
                }
                QTest::mouseRelease(list.viewport(), Qt::LeftButton, modifiers, centre(toRow));
                break;
            case Key:
                QTest::keyClick(&list, key, modifiers);
                break;
            case SelectAll:
                list.selectAll();
                break;
            case ClearSelection:
                list.clearSelection();
                break;
            case ClickBelowRows:
                list.scrollToBottom();
                QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers,
                                  QPoint(30, list.viewport()->height() - 2));
                break;
        }
    }
};

Step randomStep(std::mt19937& random)
{
    const std::array<Qt::Key, 7> keys = {Qt::Key_Down, Qt::Key_Up,    Qt::Key_PageDown, Qt::Key_Home,
                                         Qt::Key_End,  Qt::Key_Space, Qt::Key_A};
    Step step{};
    const auto kind = random() % 20;
    step.kind = kind < 8     ? Step::Click
                : kind < 11  ? Step::Drag
                : kind < 17  ? Step::Key
                : kind == 17 ? Step::SelectAll
                : kind == 18 ? Step::ClearSelection
                             : Step::ClickBelowRows;
    step.row = static_cast<int>(random() % kRows);
    // A drag stays within the rows that show, as a hand on the mouse does.
    step.toRow = std::clamp(step.row + static_cast<int>(random() % 9) - 4, 0, kRows - 1);
    step.key = keys[random() % keys.size()];
    step.modifiers = kModifiers[random() % kModifiers.size()];
    return step;
}

}  // namespace

class RowSelectionModelTest : public QObject {
    Q_OBJECT
private slots:
    void selectsTheRowsQtsOwnModelSelects()
    {
        const CodePage codePage;
        RowTable table(codePage);
        for (int row = 0; row < kRows; ++row) {
            table.append("IDS_" + std::to_string(row), "text");
        }
        RowTableModel model(table, codePage);
        RowTableView list;
        const RowSelectionModel& selection = list.showRows(model, table);
        setUpList(list);

        // The same texts: a typed key searches them and moves the current row.
        QStandardItemModel referenceModel(kRows, 5);
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < 5; ++column) {
                referenceModel.setData(referenceModel.index(row, column), model.index(row, column).data());
            }
        }
        QTableView reference;
        reference.setModel(&referenceModel);
        setUpList(reference);

        QSignalSpy changes(list.selectionModel(), &QItemSelectionModel::selectionChanged);
        QSignalSpy referenceChanges(reference.selectionModel(), &QItemSelectionModel::selectionChanged);
        std::mt19937 random(7);
        int stepsWithManyRows = 0;
        for (int number = 0; number < 2000; ++number) {
            const Step step = randomStep(random);
            step.doOn(list);
            step.doOn(reference);
            const QString where = QStringLiteral("step %1 (kind %2, row %3 to %4, key %5, modifiers %6)")
                                      .arg(number)
                                      .arg(step.kind)
                                      .arg(step.row)
                                      .arg(step.toRow)
                                      .arg(step.key)
                                      .arg(step.modifiers.toInt());
            int selectedRows = 0;
            for (int row = 0; row < kRows; ++row) {
                const bool expected = reference.selectionModel()->isRowSelected(row);
                selectedRows += expected;
                QVERIFY2(table.at(static_cast<std::size_t>(row)).selected == expected,
                         qPrintable(where + QStringLiteral(": flag of row %1").arg(row)));
                // What Qt itself reads of the list, as the drawing and the accessibility bus do.
                QVERIFY2(list.selectionModel()->isSelected(model.index(row, 3)) == expected,
                         qPrintable(where + QStringLiteral(": row %1 as Qt sees it").arg(row)));
            }
            stepsWithManyRows += selectedRows >= 2;
            QCOMPARE(static_cast<int>(selection.selectedRowCount()), selectedRows);
            QCOMPARE(list.currentIndex().row(), reference.currentIndex().row());
            const StepChanges reported = changesOf(changes);
            const StepChanges expected = changesOf(referenceChanges);
            QVERIFY2(reported.selected == expected.selected,
                     qPrintable(where + QStringLiteral(": rows reported selected")));
            QVERIFY2(reported.deselected == expected.deselected,
                     qPrintable(where + QStringLiteral(": rows reported unselected")));
        }
        QVERIFY(stepsWithManyRows > 100);  // the sequence did build selections of several rows
        QCOMPARE(list.selectionModel()->selectedRows().size(),
                 reference.selectionModel()->selectedRows().size());
    }

    void rowsReplacedOrMovedKeepTheirFlags()
    {
        const CodePage codePage;
        RowTable table(codePage);
        for (const char* id : {"IDS_C", "IDS_A", "IDS_B"}) {
            table.append(id, "text");
        }
        RowTableModel model(table, codePage);
        RowTableView list;
        RowSelectionModel* selection = &list.showRows(model, table);
        const auto rows = QItemSelectionModel::Rows;

        // A Shift-click selects IDS_C and IDS_A; a sort moves them; a further Shift-click after
        // the sort adds to them instead of flipping back the rows where they were.
        selection->select(model.index(0, 0), QItemSelectionModel::ClearAndSelect | rows);
        selection->select(QItemSelection(model.index(0, 0), model.index(1, 0)),
                          QItemSelectionModel::SelectCurrent | rows);
        table.clickColumn(Column::Id);  // by ID: IDS_A, IDS_B, IDS_C
        QCOMPARE(selection->selectedRowCount(), 2u);
        QVERIFY(list.selectionModel()->isRowSelected(0) && !list.selectionModel()->isRowSelected(1));
        selection->select(model.index(1, 0), QItemSelectionModel::SelectCurrent | rows);
        QVERIFY(table.at(0).selected && table.at(1).selected && table.at(2).selected);
        QCOMPARE(selection->selectedRowCount(), 3u);

        {
            BatchedUpdate update(table);  // a merge that adds a selected row: the model is reset
            table.append("IDS_D", "d").selected = true;
            table.append("IDS_E", "e");
        }
        QCOMPARE(selection->selectedRowCount(), 4u);
        QVERIFY(list.selectionModel()->isRowSelected(3));
        QVERIFY(!list.selectionModel()->isRowSelected(4));
        selection->select(model.index(4, 0), QItemSelectionModel::ClearAndSelect | rows);
        QCOMPARE(selection->selectedRowCount(), 1u);
        QVERIFY(table.at(4).selected && !table.at(0).selected && !table.at(3).selected);
    }
};

QTEST_MAIN(RowSelectionModelTest)
#include "row_selection_model_test.moc"
