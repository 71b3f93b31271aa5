// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the window, driven as the user drives them: menu actions, clicks on rows
// and headers, dialogs (answered by the test) and drops.

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "ui/failure_report.h"
#include "window_under_test.h"

using quillane::test::numberedEntries;
using quillane::test::WindowUnderTest;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

const Entries kFruit = {
    {"IDS_A", "りんご"}, {"IDS_B", "みかん"}, {"IDS_C", "ぶどう"}, {"MSG_D", "りんごとみかん"}};

// The canonical STR text of the entries.
QString strText(const Entries& entries)
{
    QString text = QStringLiteral("TXT\r\nNumStrings %1\r\n").arg(entries.size());
    for (const auto& [id, value] : entries) {
        text += QStringLiteral("StringInfo\r\n\tID     \"%1\"\r\n\tValue  \"%2\"\r\n")
                    .arg(QString::fromStdString(id), QString::fromStdString(value));
    }
    return text;
}

QStringList selectedFlags(WindowUnderTest& run)
{
    QStringList flags;
    for (const quillane::Row& row : run.window().rowTable().rows()) {
        flags << (row.selected ? "x" : "-");
    }
    return flags;
}

QStringList selectedInView(WindowUnderTest& run)
{
    QStringList flags;
    for (int position = 0; position < run.rowCount(); ++position) {
        flags << (run.list().selectionModel()->isRowSelected(position) ? "x" : "-");
    }
    return flags;
}

}  // namespace

class WindowCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void loadAndSaveThroughTheDialogs()
    {
        WindowUnderTest run;
        const std::string table = writeStrFile(run.folder, "fruit.str", kFruit);
        run.load(table);
        QCOMPARE(run.statusLine(), QStringLiteral("読込件数：4"));
        QCOMPARE(run.rowCount(), 4);
        QCOMPARE(run.row(0), QStringList({"   1", "", "IDS_A", "りんご", ""}));
        QCOMPARE(run.row(3), QStringList({"   4", "", "MSG_D", "りんごとみかん", ""}));
        QCOMPARE(run.dialogs.back().fileName, QString());

        // A cancelled dialog changes nothing; the next run offers the file chosen before.
        run.cancelDialogOf("ActFileLoadStr");
        QCOMPARE(run.dialogs.back().fileName, QString::fromStdString(table));
        QCOMPARE(run.rowCount(), 4);
        QCOMPARE(run.statusLine(), QStringLiteral("読込件数：4"));

        // Saving overwrites an existing file without a question.
        const std::string saved = run.folder.write("saved.str", "older content");
        run.answerDialog(QString::fromStdString(saved));
        run.trigger("ActFileSaveStr");
        QCOMPARE(quillane::test::readShiftJisFile(saved), strText(kFruit));
        QCOMPARE(run.statusLine(), QStringLiteral("書込件数：4"));
        QVERIFY(run.failures.empty());
    }

    // The block `ID "IDS_A=B"` / `Value "C"` is the entry line IDS_A=B=C: the row shows the ID
    // IDS_A with the text B=C, and saving writes it so.
    void aLoadSplitsAnIdAtItsFirstEquals()
    {
        WindowUnderTest run;
        run.load(writeStrFile(run.folder, "equals.str", {{"IDS_A=B", "C"}}));
        QCOMPARE(run.row(0), QStringList({"   1", "", "IDS_A", "B=C", ""}));
        const std::string saved = run.folder.path("saved.str");
        run.answerDialog(QString::fromStdString(saved));
        run.trigger("ActFileSaveStr");
        QCOMPARE(quillane::test::readShiftJisFile(saved), strText({{"IDS_A", "B=C"}}));
    }

    void aLoadShowsTheNewTableFromTheTop()
    {
        WindowUnderTest run;
        const std::string table = writeStrFile(run.folder, "many.str", numberedEntries(300));
        run.load(table);
        run.list().scrollToBottom();
        QVERIFY(run.list().verticalScrollBar()->value() > 0);
        run.load(table);
        QCOMPARE(run.list().verticalScrollBar()->value(), 0);
    }

    void failuresAreReportedAndTheWindowGoesOn()
    {
        WindowUnderTest run;
        run.load(writeStrFile(run.folder, "fruit.str", kFruit));
        run.answerDialog(QString::fromStdString(run.folder.path("missing/out.str")));
        run.trigger("ActFileSaveStr");
        QCOMPARE(run.failures.size(), 1u);
        QCOMPARE(run.failures[0].caption, QCoreApplication::applicationName());
        QCOMPARE(run.failures[0].text, QStringLiteral("ファイルが見つかりません."));
        QCOMPARE(run.statusLine(), QStringLiteral("読込件数：4"));

        // A dropped folder cannot be read as delimited text: the drop ends, the table stays.
        const std::string folder = run.folder.path("");
        QVERIFY(run.drop({writeStrFile(run.folder, "drop.str", {{"IDS_A", "x"}}), folder}));
        QTRY_COMPARE(run.failures.size(), 2u);
        QVERIFY(run.failures[1].text.startsWith(
            QStringLiteral("ファイル \"%1\" は開けません。").arg(QString::fromStdString(folder))));
        QCOMPARE(run.row(0), QStringList({"   1", "", "IDS_A", "りんご", ""}));

        // The window goes on working.
        run.clickRow(1);
        run.trigger("ActPopCopyID");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("IDS_B\r\n"));
    }

    void dropMergesAllFilesAtOnce()
    {
        WindowUnderTest run;
        const std::string table = writeStrFile(run.folder, "fruit.str", kFruit);
        const std::string strings = writeStrFile(
            run.folder, "drop.str", {{"IDS_A", "りんご"}, {"IDS_B", "オレンジ"}, {"IDS_NEW", "新しい"}});
        const std::string csv =
            writeShiftJisFile(run.folder, "drop.csv", {"IDS_B,みかん,蜜柑", ",りんご,林檎"});
        run.load(table);

        QVERIFY(run.drop({strings, csv}));
        QTRY_COMPARE(run.statusLine(), QStringLiteral("読込：4 同一：1 全置換：1 部分置換：1 追加：1"));
        QCOMPARE(run.rowCount(), 5);
        QCOMPARE(run.row(0), QStringList({"   1", "同一", "IDS_A", "りんご", ""}));
        QCOMPARE(run.row(1), QStringList({"   2", "全置", "IDS_B", "蜜柑", "みかん"}));
        QCOMPARE(run.row(2), QStringList({"   3", "", "IDS_C", "ぶどう", ""}));
        QCOMPARE(run.row(3), QStringList({"   4", "部置", "MSG_D", "林檎とみかん", "りんごとみかん"}));
        QCOMPARE(run.row(4), QStringList({"   5", "追加", "IDS_NEW", "新しい", ""}));

        // The file dropped later wins.
        run.load(table);
        QVERIFY(run.drop({csv, strings}));
        QTRY_COMPARE(run.row(1), QStringList({"   2", "全置", "IDS_B", "オレンジ", "みかん"}));
    }

    void dropIgnoresWhatIsNotALocalFile()
    {
        WindowUnderTest run;
        QVERIFY(!run.drop({}));
    }

    // A file manager deletes the file it dropped when the drop is answered with a move, which
    // it proposes on Shift+drag: the window answers with a copy whenever it may, else a link,
    // and refuses a source that offers a move alone. Under X no source does: its proposal
    // reaches Qt as a copy (DropAsCopyFilter), which Qt offers beside the actions the source
    // lists, if it lists any.
    void dropIsAnsweredAsACopy_data()
    {
        using Answers = std::vector<Qt::DropAction>;
        QTest::addColumn<Qt::DropActions>("offered");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<Qt::DropAction>("proposed");
        QTest::addColumn<Answers>("answers");
        const Answers copies(3, Qt::CopyAction);
        QTest::newRow("a move proposed")
            << (Qt::CopyAction | Qt::MoveAction | Qt::LinkAction) << Qt::KeyboardModifiers(Qt::ShiftModifier)
            << Qt::MoveAction << copies;
        QTest::newRow("a link proposed")
            << (Qt::CopyAction | Qt::LinkAction) << Qt::KeyboardModifiers(Qt::AltModifier) << Qt::LinkAction
            << copies;
        QTest::newRow("a copy proposed") << Qt::DropActions(Qt::CopyAction)
                                         << Qt::KeyboardModifiers(Qt::NoModifier) << Qt::CopyAction << copies;
        QTest::newRow("a move proposed under X, no actions listed")
            << Qt::DropActions(Qt::CopyAction) << Qt::KeyboardModifiers(Qt::ShiftModifier) << Qt::CopyAction
            << copies;
        QTest::newRow("a link offered alone")
            << Qt::DropActions(Qt::LinkAction) << Qt::KeyboardModifiers(Qt::NoModifier) << Qt::LinkAction
            << Answers(3, Qt::LinkAction);
        QTest::newRow("a move offered alone")
            << Qt::DropActions(Qt::MoveAction) << Qt::KeyboardModifiers(Qt::NoModifier) << Qt::MoveAction
            << Answers();
    }

    void dropIsAnsweredAsACopy()
    {
        QFETCH(Qt::DropActions, offered);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(Qt::DropAction, proposed);
        QFETCH(std::vector<Qt::DropAction>, answers);
        WindowUnderTest run;
        run.load(writeStrFile(run.folder, "fruit.str", kFruit));

        const bool taken =
            run.drop({writeStrFile(run.folder, "drop.str", {{"IDS_A", "林檎"}})}, offered, modifiers);
        QCOMPARE(run.proposedDropAction, proposed);
        QCOMPARE(run.dropAnswers, answers);
        QCOMPARE(taken, !answers.empty());
        if (taken) {
            QTRY_COMPARE(run.row(0)[3], QStringLiteral("林檎"));
        } else {
            QCOMPARE(run.row(0)[3], QStringLiteral("りんご"));
        }
    }

    void copyModes()
    {
        WindowUnderTest run;
        run.load(writeStrFile(run.folder, "fruit.str",
                              {{"IDS_A", "りんご"}, {"IDS_B", "みかん"}, {"IDS_\"C\"", "ぶ,\"ど\"う"}}));
        // Selected lowest first: the lines still follow the rows from the top.
        run.clickRow(2);
        run.clickRow(0, true);
        const QList<QPair<const char*, QString>> modes = {
            {"ActPopCopyID", "IDS_A\r\nIDS_\"C\"\r\n"},
            {"ActPopCopyOld", "\r\n\r\n"},
            {"ActPopCopyNew", "りんご\r\nぶ,\"ど\"う\r\n"},
            {"ActPopCopyStr",
             "TXT\r\nNumStrings 2\r\n"
             "StringInfo\r\n\tID     \"IDS_A\"\r\n\tValue  \"りんご\"\r\n"
             "StringInfo\r\n\tID     \"IDS_\"\"C\"\"\"\r\n\tValue  \"ぶ,\"\"ど\"\"う\"\r\n"},
            {"ActPopCopyCSV", "\"IDS_A\",\"\",\"りんご\"\r\n\"IDS_\"\"C\"\"\",\"\",\"ぶ,\"\"ど\"\"う\"\r\n"},
        };
        for (const auto& [action, text] : modes) {
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            run.trigger(action);
            QCOMPARE(QGuiApplication::clipboard()->text(), text);
        }

        // With no row selected the clipboard is emptied, in every mode.
        run.trigger("ActPopUnSel");
        for (const auto& [action, text] : modes) {
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            run.trigger(action);
            QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        }
    }

    void selectionMessage()
    {
        WindowUnderTest run;
        run.load(
            writeStrFile(run.folder, "five.str",
                         {{"IDS_1", "a"}, {"IDS_2", "b"}, {"IDS_3", "c"}, {"IDS_4", "d"}, {"IDS_5", "e"}}));
        const QString loaded = QStringLiteral("読込件数：5");

        run.clickRow(0);
        QCOMPARE(run.statusLine(), loaded);  // one selected row says nothing
        run.clickRow(1, true);
        QCOMPARE(run.statusLine(), QStringLiteral("2件のアイテムを選択"));
        run.trigger("ActPopSelAll");
        QCOMPARE(run.statusLine(), QStringLiteral("5件のアイテムを選択"));
        QCOMPARE(selectedFlags(run), QStringList({"x", "x", "x", "x", "x"}));

        // Unselecting a row leaves the message until the last selected row goes.
        run.clickRow(3, true);
        QCOMPARE(run.statusLine(), QStringLiteral("5件のアイテムを選択"));
        QCOMPARE(selectedFlags(run), QStringList({"x", "x", "x", "-", "x"}));
        run.clickRow(4);  // the others are unselected, one stays: no row counts 0 on the way
        QCOMPARE(run.statusLine(), QStringLiteral("5件のアイテムを選択"));
        run.clickRow(2);  // the one selected row is unselected first: the count passes 0
        QCOMPARE(run.statusLine(), QString());
        QCOMPARE(selectedFlags(run), QStringList({"-", "-", "x", "-", "-"}));
        run.clickRow(0, true);
        run.trigger("ActPopUnSel");
        QCOMPARE(run.statusLine(), QString());
        QCOMPARE(selectedFlags(run), QStringList({"-", "-", "-", "-", "-"}));

        // Select all on a single row says nothing.
        run.load(writeStrFile(run.folder, "one.str", {{"IDS_1", "a"}}));
        run.trigger("ActPopSelAll");
        QCOMPARE(run.statusLine(), QStringLiteral("読込件数：1"));
        QCOMPARE(selectedFlags(run), QStringList({"x"}));
    }

    void sortByHeaderClicks()
    {
        WindowUnderTest run;
        run.load(writeStrFile(run.folder, "t.str",
                              {{"IDS_b", "2"}, {"IDS_A", "3"}, {"IDS_C", "1"}, {"IDS_", "0"}}));
        run.clickRow(1);        // IDS_A
        run.clickRow(3, true);  // IDS_: two rows apart
        run.clickHeader(2);
        QCOMPARE(run.column(2), QStringList({"IDS_", "IDS_A", "IDS_b", "IDS_C"}));
        run.clickHeader(2);
        QCOMPARE(run.column(2), QStringList({"IDS_C", "IDS_b", "IDS_A", "IDS_"}));
        run.clickHeader(3);
        QCOMPARE(run.column(3), QStringList({"0", "1", "2", "3"}));
        QCOMPARE(run.column(0), QStringList({"   4", "   3", "   1", "   2"}));
        run.clickHeader(0);
        QCOMPARE(run.column(0), QStringList({"   1", "   2", "   3", "   4"}));

        // The selected rows moved with the sorts, in the table and in the view.
        QCOMPARE(selectedFlags(run), QStringList({"-", "x", "-", "x"}));
        QCOMPARE(selectedInView(run), selectedFlags(run));
        QCOMPARE(run.row(1)[2], QStringLiteral("IDS_A"));
    }

    void theCopyKeyOfTheListCopiesNothing()
    {
        // Copying is what the copy commands do; the list's own copy of one cell is off.
        WindowUnderTest run;
        run.load(writeStrFile(run.folder, "fruit.str", kFruit));
        run.clickRow(1);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(&run.list(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        run.trigger("ActPopCopyID");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("IDS_B\r\n"));
    }

    void deletingRowsKeepsTheirNumbers()
    {
        WindowUnderTest run;
        run.load(
            writeStrFile(run.folder, "five.str",
                         {{"IDS_1", "a"}, {"IDS_2", "b"}, {"IDS_3", "c"}, {"IDS_4", "d"}, {"IDS_5", "e"}}));
        run.clickRow(1);
        run.clickRow(2, true);
        run.trigger("ActPopDeleteSel");
        QCOMPARE(run.column(0), QStringList({"   1", "   4", "   5"}));
        QCOMPARE(run.statusLine(), QStringLiteral("2件のアイテムを選択"));  // deleting says nothing
        QCOMPARE(selectedInView(run), QStringList({"-", "-", "-"}));
        run.trigger("ActPopDeleteSel");
        QCOMPARE(run.rowCount(), 3);

        run.trigger("AtPopDeleteAll");
        QCOMPARE(run.rowCount(), 0);
        QCOMPARE(run.statusLine(), QStringLiteral("2件のアイテムを選択"));
        run.trigger("ActPopSelAll");
        QCOMPARE(run.statusLine(), QStringLiteral("2件のアイテムを選択"));
    }

    void restoreCommands()
    {
        WindowUnderTest run;
        run.load(writeStrFile(run.folder, "fruit.str", kFruit));
        QVERIFY(run.drop({writeStrFile(
            run.folder, "drop.str", {{"IDS_A", "りんご"}, {"IDS_B", "オレンジ"}, {"IDS_NEW", "新しい"}})}));
        QTRY_COMPARE(run.rowCount(), 5);

        run.clickRow(1);
        run.clickRow(4, true);
        run.trigger("ActPopUndoSel");
        QCOMPARE(run.statusLine(), QStringLiteral("復元：2"));
        QCOMPARE(run.rowCount(), 4);
        QCOMPARE(run.row(1), QStringList({"   2", "", "IDS_B", "みかん", ""}));
        QCOMPARE(run.row(0), QStringList({"   1", "同一", "IDS_A", "りんご", ""}));

        run.trigger("ActEditUndoAll");
        QCOMPARE(run.statusLine(), QStringLiteral("復元：4"));
        QCOMPARE(run.column(1), QStringList({"", "", "", ""}));
    }
};

QTEST_MAIN(WindowCommandsTest)
#include "window_commands_test.moc"
