// SPDX-License-Identifier: GPL-3.0-or-later
// The window as it is built: caption, fonts, actions, menus, columns, status bar, dialogs.

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include "window_under_test.h"

using quillane::MainWindow;
using quillane::test::WindowUnderTest;

namespace {

// The items of a menu: captions, "-" for a separator.
QStringList itemsOf(const QMenu& menu)
{
    QStringList items;
    for (const QAction* item : menu.actions()) {
        // A separator is recorded as "-", so the expected lists also fix where the separators
        // stand, not just the order of the captions.
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    return items;
}

}  // namespace

// Qt Test runs each private slot as a test, with the _data slot feeding its namesake. Each test
// builds its own WindowUnderTest, so none depends on what another did to a window. A failed
// QCOMPARE or QVERIFY returns from the slot at once, which the tests use to guard the lines that
// follow.
class WindowLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void captionSizeAndFonts()
    {
        WindowUnderTest run;
        MainWindow& window = run.window();
        QCOMPARE(window.windowTitle(), QStringLiteral("Quillane v2.0"));
        QCOMPARE(window.size(), QSize(647, 560));
        QCOMPARE(window.font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(window.font().pixelSize(), 11);
        // Each requested font names the Japanese font that its kanji come from.
        const QString japanese = QStringLiteral("Noto Sans CJK JP");
        // family() gives only the first name, so the whole list is compared to catch a lost
        // fallback font.
        QCOMPARE(window.font().families(), QStringList({"Tahoma", japanese}));
        auto* bar = window.findChild<QMenuBar*>(QStringLiteral("ActionMainMenuBar1"));
        // findChild returns null when no child has that type and object name; stopping here keeps
        // the lines below from dereferencing it.
        QVERIFY(bar);
        QCOMPARE(bar->font().family(), QStringLiteral("MS UI Gothic"));
        QCOMPARE(bar->font().pixelSize(), 12);
        QCOMPARE(bar->font().families(), QStringList({"MS UI Gothic", japanese}));
        // value(1) yields an empty string when there is no second family, so a missing fallback
        // fails the comparison instead of indexing past the end.
        QCOMPARE(window.statusBar()->font().families().value(1), japanese);
        QCOMPARE(bar->height(), 23);
        QCOMPARE(bar->parentWidget()->objectName(), QStringLiteral("Panel1"));
    }

    void actionListInItsOrder()
    {
        WindowUnderTest run;
        // Each entry is object name, category and caption joined by "|", in the order in which the
        // window holds its actions.
        const QStringList expected = {"ActFileLoadStr|ファイル|STRファイルの読込",
                                      "ActFileSaveStr|ファイル|STRファイルの保存",
                                      "AtFileExit|ファイル|終了",
                                      "ActPopSelAll|ポップアップ|全選択",
                                      "ActPopUnSel|ポップアップ|選択解除",
                                      "ActPopCopyID|ポップアップ|IDをコピー",
                                      "ActPopCopyNew|ポップアップ|現テキストをコピー",
                                      "ActPopCopyOld|ポップアップ|前テキストをコピー",
                                      "ActPopCopyStr|ポップアップ|STR形式でコピー",
                                      "ActPopCopyCSV|ポップアップ|CSV形式でコピー",
                                      "AtPopDeleteAll|ポップアップ|全消去",
                                      "ActPopDeleteSel|ポップアップ|削除",
                                      "ActPopUndoSel|ポップアップ|元に戻す",
                                      "ActEditUndoAll|編集|すべて元に戻す"};
        QStringList actual;
        for (const QAction* action : run.window().actions()) {
            // An action without a category would give an empty middle part, as in
            // "AtFileExit||終了", and fail the comparison below.
            actual << action->objectName() + "|" + action->property("category").toString() + "|" +
                          action->text();
            QVERIFY(action->shortcut().isEmpty());
            QVERIFY(action->isEnabled());
        }
        QCOMPARE(actual, expected);
    }

    void menuBarAndPopupInTheirOrders()
    {
        WindowUnderTest run;
        auto* bar = run.window().findChild<QMenuBar*>(QStringLiteral("ActionMainMenuBar1"));
        QStringList titles;
        for (const QAction* menu : bar->actions()) {
            titles << menu->text();
        }
        // This also proves that the bar has three entries, which the indexing of actions()[0] and
        // [1] below relies on.
        QCOMPARE(titles, QStringList({"ファイル", "編集", "検索"}));  // 検索: window_review_test
        QCOMPARE(itemsOf(*bar->actions()[0]->menu()),
                 QStringList({"STRファイルの読込", "STRファイルの保存", "-", "終了"}));
        // This menu and the popup differ on purpose in the expected lists: here CSV comes before
        // STR and the last caption is 全削除, while the popup has STR first and ends with 全消去.
        // Aligning one with the other breaks the test.
        QCOMPARE(
            itemsOf(*bar->actions()[1]->menu()),
            QStringList({"全選択", "選択解除", "-", "IDをコピー", "現テキストをコピー", "前テキストをコピー",
                         "CSV形式でコピー", "STR形式でコピー", "-", "削除", "-", "全削除"}));
        auto* popup = run.window().findChild<QMenu*>(QStringLiteral("PopActBarList"));
        QVERIFY(popup);
        QCOMPARE(itemsOf(*popup), QStringList({"全選択", "選択解除", "-", "IDをコピー", "現テキストをコピー",
                                               "前テキストをコピー", "STR形式でコピー", "CSV形式でコピー",
                                               "-", "削除", "-", "全消去"}));
        // The popup's items are the actions themselves; no menu offers the restore commands.
        QCOMPARE(popup->actions().last(), &run.action("AtPopDeleteAll"));
        for (const char* restore : {"ActPopUndoSel", "ActEditUndoAll"}) {
            // associatedObjects() lists what an action was added to, so a menu that also offered
            // it would raise the count to 2.
            QVERIFY(run.action(restore).associatedObjects().size() == 1);  // the window alone
        }
    }

    void menuBarDeleteAllRunsTheDeleteAllCommand()
    {
        WindowUnderTest run;
        run.load(writeStrFile(run.folder, "t.str", {{"IDS_A", "a"}}));
        // The row must be there first, or the zero at the end would prove nothing.
        QCOMPARE(run.rowCount(), 1);
        auto* bar = run.window().findChild<QMenuBar*>(QStringLiteral("ActionMainMenuBar1"));
        // The item is reached by position, as the last one of the second menu. trigger() emits its
        // signal before returning, so the row count can be checked straight away.
        bar->actions()[1]->menu()->actions().last()->trigger();
        QCOMPARE(run.rowCount(), 0);
    }

    void listViewColumnsAndSettings()
    {
        WindowUnderTest run;
        QTableView& list = run.list();
        const QStringList captions = {"#", "状態", "識別", "現テキスト", "前テキスト"};
        const QList<int> widths = {40, 60, 200, 200, 200};
        QCOMPARE(list.model()->columnCount(), 5);
        for (int column = 0; column < 5; ++column) {
            QCOMPARE(list.model()->headerData(column, Qt::Horizontal).toString(), captions[column]);
            QCOMPARE(list.horizontalHeader()->sectionSize(column), widths[column]);
        }
        QVERIFY(list.showGrid());
        QCOMPARE(list.selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(list.selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(list.editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!list.isSortingEnabled());
        // The view's own sorting is off, yet the header must still take clicks.
        QVERIFY(list.horizontalHeader()->sectionsClickable());
        // The selection keeps its colour when the window is not the active one.
        QCOMPARE(list.palette().color(QPalette::Inactive, QPalette::Highlight),
                 list.palette().color(QPalette::Active, QPalette::Highlight));
    }

    void statusBarLayout_data()
    {
        QTest::addColumn<int>("barWidth");
        QTest::addColumn<int>("panelWidth");
        // The panel gets what is left after 120 pixels: 647 gives 527, 121 gives 1, and 100 would
        // give -20, so 0 is expected.
        QTest::newRow("designed size") << 647 << 647 - 120;
        QTest::newRow("wide") << 1000 << 1000 - 120;
        QTest::newRow("just wide enough") << 121 << 1;
        QTest::newRow("narrower than the rule") << 100 << 0;
    }

    void statusBarLayout()
    {
        QFETCH(int, barWidth);
        QFETCH(int, panelWidth);
        WindowUnderTest run;
        auto* bar = run.window().findChild<QStatusBar*>(QStringLiteral("StsBar"));
        auto* panel = run.window().findChild<QLabel*>(QStringLiteral("StsBarPanel0"));
        auto* progress = run.window().findChild<QProgressBar*>(QStringLiteral("PrgBar"));
        // The bar already has the designed size, so the first data row resizes it to the same size
        // and checks the layout as built.
        QCOMPARE(bar->size(), QSize(647, 19));
        bar->resize(barWidth, 19);
        // A hidden panel counts as width 0, whatever width() still reports for it.
        QCOMPARE(panel->isVisible() ? panel->width() : 0, panelWidth);
        // The progress bar starts 5 pixels after the panel: at 647 it spans 532 to 632, leaving 15
        // pixels at the right. Its geometry must follow the bar even while it is hidden, as
        // checked next.
        QCOMPARE(progress->geometry(), QRect(panelWidth + 5, 4, 100, 13));
        QVERIFY(!progress->isVisible());
        QCOMPARE(progress->maximum(), 100);
    }

    void fileDialogs()
    {
        WindowUnderTest run;
        run.cancelDialogOf("ActFileLoadStr");
        run.cancelDialogOf("ActFileSaveStr");
        // Both records must exist before they are indexed; the load dialog comes first because it
        // was opened first.
        QCOMPARE(run.dialogs.size(), 2u);
        const auto& open = run.dialogs[0];
        QCOMPARE(open.name, QStringLiteral("OpDlg"));
        QCOMPARE(open.title, QStringLiteral("ファイルの読込"));
        // The captions are shown without the patterns that follow them.
        QCOMPARE(open.filters, QStringList({"STRファイル(*.str) (*.str)", "全てのファイル(*.*) (*)"}));
        QCOMPARE(open.defaultSuffix, QStringLiteral("str"));
        QCOMPARE(open.acceptMode, QFileDialog::AcceptOpen);
        QCOMPARE(open.fileMode, QFileDialog::ExistingFile);
        QVERIFY(open.qtOwn);
        const auto& save = run.dialogs[1];
        QCOMPARE(save.name, QStringLiteral("SvDlg"));
        QCOMPARE(save.title, QStringLiteral("ファイルの保存"));
        QCOMPARE(save.filters, QStringList({"STRファイル(*.str) (*.str)"}));
        QCOMPARE(save.defaultSuffix, QStringLiteral("str"));
        QCOMPARE(save.acceptMode, QFileDialog::AcceptSave);
        // The dialog itself must not ask before an existing file is chosen.
        QVERIFY(!save.confirmsOverwrite);
        QVERIFY(save.qtOwn);
    }
};

// QTEST_MAIN supplies main() with the application object that widgets need. The .moc include after
// it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
