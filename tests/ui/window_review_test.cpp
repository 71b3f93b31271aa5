// SPDX-License-Identifier: GPL-3.0-or-later
// Reviewing a merge in the window: the marker and tooltip of a row with findings, the count in
// the status bar, the find bar and the keys that go to rows.

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include "window_under_test.h"

using quillane::test::WindowUnderTest;

namespace {

// After the drop: IDS_A loses its "%s" and IDS_C its accelerator; IDS_D is replaced without a
// finding, IDS_F is added.
const std::vector<std::pair<std::string, std::string>> kTable = {
    {"IDS_A", "%sを開く"}, {"IDS_B", "りんご"}, {"IDS_C", "&File"}, {"IDS_D", "保存"}, {"IDS_E", "みかん"}};
// IDS_B and IDS_E are not in the drop, so their status cells stay empty. Five rows merged with
// these four entries give six, IDS_F last.
const std::vector<std::pair<std::string, std::string>> kDrop = {
    {"IDS_A", "開く"}, {"IDS_C", "ファイル"}, {"IDS_D", "保存する"}, {"IDS_F", "新規"}};

// A window with the table loaded and the drop merged, active for its shortcuts.
void loadAndMerge(WindowUnderTest& run)
{
    // The load is finished when this returns. The merge starts only after the drop has been
    // answered, so its result has to be polled for below.
    run.load(writeStrFile(run.folder, "table.str", kTable));
    QVERIFY(run.drop({writeStrFile(run.folder, "drop.str", kDrop)}));
    QTRY_COMPARE(run.column(1), QStringList({"全置", "", "全置", "全置", "", "追加"}));
    run.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&run.window()));
}

QLabel& problemCount(WindowUnderTest& run)
{
    // The label exists before a table is loaded, only hidden, so a test may take the reference
    // first and watch it through loads and merges.
    return *run.window().findChild<QLabel*>(QStringLiteral("ProblemCount"));
}

QWidget& findBar(WindowUnderTest& run)
{
    return *run.window().findChild<QWidget*>(QStringLiteral("FindBar"));
}

QString findMessage(WindowUnderTest& run)
{
    return run.window().findChild<QLabel*>(QStringLiteral("FindMessage"))->text();
}

void press(WindowUnderTest& run, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Keys go to the widget with the focus, as typed keys do: Escape reaches the find field while
    // the bar is open, and F3 or F8 the list. Without a focus widget the window itself gets them.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &run.window(), key, modifiers);
}

// The current row and the rows selected, as "current: selected...".
QString whereWeAre(WindowUnderTest& run)
{
    // Rows are named by their ID (cell 2) in display order, so two selected rows read as "IDS_E:
    // IDS_B IDS_E" when IDS_E is the current one.
    QStringList selected;
    for (int position = 0; position < run.rowCount(); ++position) {
        if (run.list().selectionModel()->isRowSelected(position)) {
            selected << run.row(position)[2];
        }
    }
    // A window nobody has clicked in has no current row. Its index is invalid and must not be used
    // to read a row.
    const QModelIndex current = run.list().currentIndex();
    return (current.isValid() ? run.row(current.row())[2] : QStringLiteral("none")) + ": " +
           selected.join(u' ');
}

}  // namespace

// Each test makes its own WindowUnderTest, so no table, selection or find text carries over. After
// loadAndMerge the rows IDS_A to IDS_F stand at positions 0 to 5 until a header click sorts them.
class WindowReviewTest : public QObject {
    Q_OBJECT
private slots:
    void rowsWithFindingsShowAWarningAndTheirFindings()
    {
        WindowUnderTest run;
        loadAndMerge(run);
        const QAbstractItemModel& model = *run.list().model();
        for (int position = 0; position < run.rowCount(); ++position) {
            for (int column = 0; column < 5; ++column) {
                const QVariant icon = model.index(position, column).data(Qt::DecorationRole);
                // Only positions 0 and 2 (IDS_A and IDS_C) have findings. IDS_D at 3 was replaced
                // too but must stay unmarked.
                const bool marked = position == 0 || position == 2;
                // The icon belongs to the status column alone, while the tooltip checked below
                // answers on all five cells. A cell without an icon yields a null QIcon here.
                QCOMPARE(!icon.value<QIcon>().isNull(), marked && column == 1);
                const QString tip = model.index(position, column).data(Qt::ToolTipRole).toString();
                QCOMPARE(tip, position == 0   ? QStringLiteral("書式：なくなった %s")
                              : position == 2 ? QStringLiteral("アクセラレータ：なくなった &F")
                                              : QString());
            }
        }
        // The icon stands as high as a row.
        QCOMPARE(run.list().iconSize().height(), run.list().verticalHeader()->defaultSectionSize() - 1);
    }

    void theCountOfRowsWithFindingsFollowsTheRows()
    {
        WindowUnderTest run;
        QLabel& count = problemCount(run);
        QVERIFY(!count.isVisible());
        loadAndMerge(run);
        QVERIFY(count.isVisible());
        QCOMPARE(count.text(), QStringLiteral("問題：2"));
        QCOMPARE(count.accessibleName(), QStringLiteral("問題の数"));
        // In panel 1, which holds no text; panel 0 keeps its width and the result line.
        auto* panel0 = run.window().findChild<QLabel*>(QStringLiteral("StsBarPanel0"));
        auto* panel1 = run.window().findChild<QLabel*>(QStringLiteral("StsBarPanel1"));
        // Both geometries are relative to the parent widget, so they can be compared directly only
        // while the two labels share a parent.
        QVERIFY(panel1->geometry().contains(count.geometry()));
        QCOMPARE(panel1->text(), QString());
        QCOMPARE(panel0->width(), run.window().statusBar()->contentsRect().width() - 120);
        // The four are the entries of kDrop. Only the start of the line is checked, so that what
        // follows may vary.
        QVERIFY(run.statusLine().startsWith(QStringLiteral("読込：4")));

        // Hidden while the progress bar shows.
        auto* progress = run.window().findChild<QProgressBar*>(QStringLiteral("PrgBar"));
        // The bar is shown by hand, with no operation running. The count has to react to the bar's
        // visibility itself, and at once, since nothing is polled here.
        progress->show();
        QVERIFY(!count.isVisible());
        progress->hide();

        // Every command that changes the rows counts again.
        run.clickRow(0);
        run.trigger("ActPopUndoSel");  // a restore takes IDS_A's findings with its status
        QVERIFY(count.isVisible());
        QCOMPARE(count.text(), QStringLiteral("問題：1"));
        // This restores IDS_C as well. At zero the label is hidden instead of showing a 0.
        run.trigger("ActEditUndoAll");
        QVERIFY(!count.isVisible());
        // The same entries are merged again to bring both findings back, this time waiting for the
        // merge through the count.
        QVERIFY(run.drop({writeStrFile(run.folder, "again.str", kDrop)}));
        QTRY_VERIFY(count.isVisible());
        // A freshly loaded table has had no merge, so the findings of the old rows must go with
        // them.
        run.load(writeStrFile(run.folder, "table.str", kTable));
        QVERIFY(!count.isVisible());
        QVERIFY(run.drop({writeStrFile(run.folder, "again.str", kDrop)}));
        QTRY_VERIFY(count.isVisible());
        QCOMPARE(count.text(), QStringLiteral("問題：2"));
        run.trigger("ActPopSelAll");
        run.trigger("ActPopDeleteSel");
        QVERIFY(!count.isVisible());
    }

    void aClickOnTheCountGoesToTheFirstRowWithFindings()
    {
        WindowUnderTest run;
        loadAndMerge(run);
        run.clickHeader(2);
        run.clickHeader(2);  // IDs descending: IDS_C comes before IDS_A
        // The rows now read IDS_F, IDS_E, IDS_D, IDS_C, IDS_B, IDS_A. The click on the count must
        // move from IDS_F to position 3 and replace the selection, not add to it.
        run.clickRow(0);
        QTest::mouseClick(&problemCount(run), Qt::LeftButton);
        QCOMPARE(whereWeAre(run), QStringLiteral("IDS_C: IDS_C"));
    }

    void goingToARowIsAClickOnIt()
    {
        QString afterClick;
        QString afterKey;
        // One pass clicks the row and the other reaches it by key, each in a new window brought to
        // the same state: IDS_B and IDS_E selected, IDS_E current.
        for (bool byKey : {false, true}) {
            WindowUnderTest run;
            loadAndMerge(run);
            run.clickRow(1);
            run.clickRow(4, true);
            QCOMPARE(run.statusLine(), QStringLiteral("2件のアイテムを選択"));
            if (byKey) {
                press(run, Qt::Key_F8);  // from IDS_E down, round to IDS_A
            } else {
                run.clickRow(0);
            }
            (byKey ? afterKey : afterClick) = whereWeAre(run) + " | " + run.statusLine();
        }
        // The first comparison shows that key and click agree, the second pins the result, so that
        // two equal but wrong outcomes fail too. The status text is empty because a single
        // selected row is not counted there.
        QCOMPARE(afterKey, afterClick);
        QCOMPARE(afterKey, QStringLiteral("IDS_A: IDS_A | "));
    }

    void theRowGoneToIsScrolledIntoView()
    {
        WindowUnderTest run;
        auto entries = quillane::test::numberedEntries(300);
        // Index 249 is IDS_250, since the numbering starts at 1. The drop takes its "%d" away,
        // which makes it the only row with a finding.
        entries[249].second = "%d件";
        run.load(writeStrFile(run.folder, "table.str", entries));
        QVERIFY(run.drop({writeStrFile(run.folder, "drop.str", {{"IDS_250", "件"}})}));
        QTRY_COMPARE(run.row(249)[1], QStringLiteral("全置"));
        run.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&run.window()));
        QTableView& list = run.list();
        // Checks the starting point: visualRect is in viewport coordinates, so a row below the
        // visible part lies outside the viewport's rectangle. Were the row in view already, the
        // test would prove nothing about scrolling.
        QVERIFY(!list.viewport()->rect().contains(list.visualRect(list.model()->index(249, 2))));
        press(run, Qt::Key_F8);
        QCOMPARE(whereWeAre(run), QStringLiteral("IDS_250: IDS_250"));
        QVERIFY(list.viewport()->rect().contains(list.visualRect(list.currentIndex())));
    }

    void keysGoToRowsWithFindingsAndChangedRows_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QStringList>("rows");
        // Two rows have findings, so the third press shows the wrap: down from IDS_C to IDS_A, and
        // up from IDS_A to IDS_C.
        QTest::newRow("F8") << int(Qt::Key_F8) << false << QStringList({"IDS_A", "IDS_C", "IDS_A"});
        QTest::newRow("Shift+F8") << int(Qt::Key_F8) << true << QStringList({"IDS_C", "IDS_A", "IDS_C"});
        // F7 stops at every replaced or added row, with or without findings. It passes over IDS_B
        // and IDS_E and wraps on the fifth press.
        QTest::newRow("F7") << int(Qt::Key_F7) << false
                            << QStringList({"IDS_A", "IDS_C", "IDS_D", "IDS_F", "IDS_A"});
        QTest::newRow("Shift+F7") << int(Qt::Key_F7) << true << QStringList({"IDS_F", "IDS_D", "IDS_C"});
    }

    void keysGoToRowsWithFindingsAndChangedRows()
    {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(QStringList, rows);
        WindowUnderTest run;
        loadAndMerge(run);
        QStringList visited;
        for (qsizetype i = 0; i < rows.size(); ++i) {  // no current row yet: from the top (bottom)
            press(run, static_cast<Qt::Key>(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
            visited << run.row(run.list().currentIndex().row())[2];
        }
        QCOMPARE(visited, rows);
        // Several presses still leave one row selected: each step replaces the selection.
        QCOMPARE(run.window().rowTable().selectedCount(), 1u);
    }

    void theFindBarFindsRowsByIdAndTexts()
    {
        WindowUnderTest run;
        loadAndMerge(run);
        QWidget& bar = findBar(run);
        QVERIFY(!bar.isVisible());
        press(run, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(bar.isVisible());
        auto* text = bar.findChild<QLineEdit*>(QStringLiteral("FindText"));
        QVERIFY(text->hasFocus());

        // "ids_" in every ID: row after row, then round to the top.
        QTest::keyClicks(text, QStringLiteral("ids_"));
        // With no current row the search starts at the top. The lower-case "ids_" matches the
        // upper-case IDs, so letter case does not count.
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(whereWeAre(run), QStringLiteral("IDS_A: IDS_A"));
        QCOMPARE(findMessage(run), QString());
        // Five steps from IDS_A pass IDS_B, IDS_C, IDS_D and IDS_E and end on IDS_F, the last row.
        // The next one has to wrap.
        for (int i = 0; i < 5; ++i) {
            press(run, Qt::Key_F3);
        }
        QCOMPARE(whereWeAre(run), QStringLiteral("IDS_F: IDS_F"));
        press(run, Qt::Key_F3);
        QCOMPARE(whereWeAre(run), QStringLiteral("IDS_A: IDS_A"));
        QCOMPARE(findMessage(run), QStringLiteral("末尾に達したので先頭から検索しました"));
        // Backwards from the first row wraps the other way, with its own message.
        press(run, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(whereWeAre(run), QStringLiteral("IDS_F: IDS_F"));
        QCOMPARE(findMessage(run), QStringLiteral("先頭に達したので末尾から検索しました"));

        // The previous text counts; the search starts from the current row in display order.
        text->setText(QStringLiteral("ＦＩＬＥ"));  // full-width letters match only themselves
        QTest::keyClick(text, Qt::Key_Return);
        // A search without a match reports it and leaves the current row where it was.
        QCOMPARE(findMessage(run), QStringLiteral("見つかりません"));
        QCOMPARE(whereWeAre(run), QStringLiteral("IDS_F: IDS_F"));
        // Only the text IDS_C had before the merge, "&File", contains this. The search runs down
        // from IDS_F, so it wraps before it gets there.
        text->setText(QStringLiteral("file"));
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(whereWeAre(run), QStringLiteral("IDS_C: IDS_C"));
        QCOMPARE(findMessage(run), QStringLiteral("末尾に達したので先頭から検索しました"));

        // Escape closes the bar; F3 repeats the search with the bar closed.
        press(run, Qt::Key_Escape);
        QVERIFY(!bar.isVisible());
        QVERIFY(run.list().hasFocus());
        // The field is changed while hidden, and F3 still searches for its new text. From IDS_C
        // the next match down is IDS_E, and IDS_B comes only after the wrap.
        text->setText(QStringLiteral("ん"));  // りんご, みかん
        press(run, Qt::Key_F3);
        QCOMPARE(whereWeAre(run), QStringLiteral("IDS_E: IDS_E"));
        press(run, Qt::Key_F3);
        QCOMPARE(whereWeAre(run), QStringLiteral("IDS_B: IDS_B"));
        QVERIFY(!bar.isVisible());
    }

    void theSearchMenuKeepsItsActionsApart()
    {
        WindowUnderTest run;
        auto* bar = run.window().findChild<QMenuBar*>(QStringLiteral("ActionMainMenuBar1"));
        // The menu is taken by position, third in the bar. The title check below catches a menu
        // inserted before it.
        QMenu* search = bar->actions()[2]->menu();
        QCOMPARE(bar->actions()[2]->text(), QStringLiteral("検索"));
        QStringList items;
        for (const QAction* item : search->actions()) {
            items << (item->isSeparator() ? QStringLiteral("-")
                                          : item->text() + " " + item->shortcut().toString());
            // The items may hang on the menu only, so none of them, separators included, may
            // appear in the window's own action list.
            QVERIFY(!run.window().actions().contains(item));
        }
        QCOMPARE(items, QStringList({"検索... Ctrl+F", "次を検索 F3", "前を検索 Shift+F3", "-", "次の問題 F8",
                                     "前の問題 Shift+F8", "-", "次の変更 F7", "前の変更 Shift+F7"}));
    }
};

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(WindowReviewTest)
#include "window_review_test.moc"
