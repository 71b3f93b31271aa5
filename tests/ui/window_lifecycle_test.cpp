// SPDX-License-Identifier: GPL-3.0-or-later
// Start and end of the program: the settings file, the exit backup, two windows of one user,
// what the window refuses to read, and what arrives while an operation lets the window repaint.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "window_under_test.h"

using quillane::test::numberedEntries;
using quillane::test::readFile;
using quillane::test::readShiftJisFile;
using quillane::test::WindowUnderTest;

namespace {

// The status line at each close event the window gets.
class StatusLineAtClose : public QObject {
public:
    explicit StatusLineAtClose(WindowUnderTest& run) : m_run(run) { run.window().installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            lines.push_back(m_run.statusLine());
        }
        return false;
    }

    QStringList lines;

private:
    WindowUnderTest& m_run;
};

}  // namespace

class WindowLifecycleTest : public QObject {
    Q_OBJECT
private slots:
    void firstRunCreatesTheSettingsAndAnEmptyBackup()
    {
        WindowUnderTest run;
        run.cancelDialogOf("ActFileLoadStr");
        run.cancelDialogOf("ActFileSaveStr");
        QCOMPARE(run.dialogs[0].fileName, QString());
        QCOMPARE(run.dialogs[1].fileName, QString());
        run.end();
        QCOMPARE(readFile(run.folder.path("quillane.ini")),
                 "[File Section]\r\nLast Openfile=\r\nLast Savefile=\r\n");
        QCOMPARE(readFile(run.folder.path("backup.str")), "TXT\r\nNumStrings 0\r\n");
        QVERIFY(run.failures.empty());
    }

    void settingsCarryOverFromRunToRun()
    {
        WindowUnderTest run;
        run.end();
        const std::string opened = writeStrFile(run.folder, "table.str", {{"IDS_A", "表"}, {"IDS_B", "ソ"}});
        const std::string settings =
            "; kept as it is\r\n[Other]\r\nLast Openfile=other\r\n"
            "[File Section]\r\nLast Savefile=" +
            run.folder.path("old.str") + "\r\nLast Openfile=\r\n\r\n[Last]\r\nx=1\r\n";
        run.folder.write("quillane.ini", settings);

        run.start();
        run.load(opened);
        QCOMPARE(run.dialogs.back().fileName, QString());
        run.cancelDialogOf("ActFileSaveStr");
        QCOMPARE(run.dialogs.back().fileName, QString::fromStdString(run.folder.path("old.str")));
        run.end();

        std::string expected = settings;
        expected.insert(expected.find("Last Openfile=\r\n") + 14, opened);
        QCOMPARE(readFile(run.folder.path("quillane.ini")), expected);
        QCOMPARE(
            readShiftJisFile(run.folder.path("backup.str")),
            QStringLiteral("TXT\r\nNumStrings 2\r\nStringInfo\r\n\tID     \"IDS_A\"\r\n\tValue  \"表\"\r\n"
                           "StringInfo\r\n\tID     \"IDS_B\"\r\n\tValue  \"ソ\"\r\n"));

        // The file chosen in the last run is offered again.
        run.start();
        run.cancelDialogOf("ActFileLoadStr");
        QCOMPARE(run.dialogs.back().fileName, QString::fromStdString(opened));
    }

    void tableCodePageFromTheSettings()
    {
        WindowUnderTest run;
        run.end();
        run.folder.write("quillane.ini", "[Text Section]\r\nCodePage=1252\r\n");
        const std::string table =
            run.folder.write("latin.str", "StringInfo\r\nID \"IDS_A\"\r\nValue \"caf\xe9\"\r\n");
        run.start();
        run.load(table);
        QCOMPARE(run.row(0)[3], QStringLiteral("café"));
        run.end();
        QCOMPARE(readFile(run.folder.path("backup.str")),
                 "TXT\r\nNumStrings 1\r\nStringInfo\r\n\tID     \"IDS_A\"\r\n\tValue  \"caf\xe9\"\r\n");
    }

    void unusableCodePageIsReportedOnceAtStart_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("reported");
        QTest::newRow("a name") << "Shift_JIS" << true;
        QTest::newRow("a number and more") << "1252x" << true;
        QTest::newRow("no such code page") << "99999" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("the default") << "932" << false;
    }

    void unusableCodePageIsReportedOnceAtStart()
    {
        QFETCH(QString, setting);
        QFETCH(bool, reported);
        WindowUnderTest run;
        run.end();
        run.folder.write("quillane.ini", "[Text Section]\r\nCodePage=" + setting.toStdString() + "\r\n");
        const std::string table = writeStrFile(run.folder, "ja.str", {{"IDS_A", "日本語"}});
        run.start();
        QCOMPARE(run.failures.size(), reported ? 1u : 0u);
        if (reported) {
            QCOMPARE(run.failures[0].text, QString::fromStdString(run.folder.path("quillane.ini")) +
                                               " の CodePage「" + setting +
                                               "」は使えません。コードページ 932 を使います.");
        }
        // The table is in the default code page, and nothing more is said.
        run.load(table);
        QCOMPARE(run.row(0)[3], QStringLiteral("日本語"));
        run.end();
        QCOMPARE(run.failures.size(), reported ? 1u : 0u);
    }

    void readOnlySettingsFileIsReportedAfterTheBackup()
    {
        WindowUnderTest run;
        run.load(writeStrFile(run.folder, "t.str", {{"IDS_A", "a"}}));
        const std::string ini = run.folder.write("quillane.ini", "[File Section]\r\nLast Openfile=kept\r\n");
        chmod(ini.c_str(), 0444);
        run.end();
        QCOMPARE(run.failures.size(), 1u);
        QCOMPARE(run.failures[0].text, QString::fromStdString(ini) + QStringLiteral(" に書き込めません."));
        QCOMPARE(readFile(ini), "[File Section]\r\nLast Openfile=kept\r\n");
        QCOMPARE(readFile(run.folder.path("backup.str")).substr(0, 25), "TXT\r\nNumStrings 1\r\nString");
    }

    void unwritableBackupSkipsTheSettings()
    {
        WindowUnderTest run;
        std::filesystem::create_directory(run.folder.path("backup.str"));
        run.end();
        QCOMPARE(run.failures.size(), 1u);
        QVERIFY(!std::filesystem::exists(run.folder.path("quillane.ini")));
    }

    // A previous backup that cannot be moved aside to backup.str.1 is kept where it is: the
    // new backup does not replace it, and the failure is reported.
    void aPreviousBackupThatCannotBeKeptIsNotReplaced()
    {
        WindowUnderTest run;
        run.load(writeStrFile(run.folder, "t.str", {{"IDS_A", "a"}}));
        run.folder.write("backup.str", "previous");
        std::filesystem::create_directory(run.folder.path("backup.str.1"));
        run.folder.write("backup.str.1/in the way", "");
        run.end();
        QCOMPARE(run.failures.size(), 1u);
        QCOMPARE(run.failures[0].text, QStringLiteral("I/O エラー (21)"));
        QCOMPARE(readFile(run.folder.path("backup.str")), "previous");
    }

    // Closing a second window, one that loaded nothing, leaves the first window's table in the
    // previous backup; each window keeps the file name it chose, and the other's too.
    void aSecondWindowKeepsTheFirstWindowsWork()
    {
        WindowUnderTest first;
        const std::string folder = first.folder.path("");
        WindowUnderTest second(folder);
        const std::string opened =
            writeStrFile(first.folder, "table.str", {{"IDS_A", "表"}, {"IDS_B", "ソ"}});
        first.load(opened);
        second.answerDialog(QString::fromStdString(first.folder.path("saved.str")));
        second.trigger("ActFileSaveStr");

        first.end();
        const std::string firstBackup = readFile(first.folder.path("backup.str"));
        QVERIFY(firstBackup.starts_with("TXT\r\nNumStrings 2\r\n"));
        second.end();
        QCOMPARE(readFile(first.folder.path("backup.str")), "TXT\r\nNumStrings 0\r\n");
        QCOMPARE(readFile(first.folder.path("backup.str.1")), firstBackup);
        QCOMPARE(readFile(first.folder.path("quillane.ini")),
                 "[File Section]\r\nLast Openfile=" + opened +
                     "\r\nLast Savefile=" + first.folder.path("saved.str") + "\r\n");
        QVERIFY(first.failures.empty() && second.failures.empty());
    }

    // A pipe whose writer stays open, or a device, would keep the window reading for ever: the
    // drop and the open dialog refuse it, naming it, and the table stays as it was.
    void pipesAndDevicesAreRefused()
    {
        WindowUnderTest run;
        run.load(writeStrFile(run.folder, "table.str", numberedEntries(2)));
        const std::string pipe = run.folder.path("pipe.str");
        QCOMPARE(mkfifo(pipe.c_str(), 0600), 0);
        const int writer = open(pipe.c_str(), O_RDWR);  // a writer that never finishes
        const std::string drop = writeStrFile(run.folder, "drop.str", {{"IDS_1", "x"}});

        for (const std::string& path : {pipe, std::string("/dev/zero")}) {
            run.failures.clear();
            QVERIFY(run.drop({drop, path}));
            QTRY_COMPARE(run.failures.size(), 1u);
            run.load(path);
            QCOMPARE(run.failures.size(), 2u);
            const QString refusal =
                QStringLiteral("ファイル \"%1\" は開けません。指定されたパスはファイルではありません.")
                    .arg(QString::fromStdString(path));
            QCOMPARE(run.failures[0].text, refusal);
            QCOMPARE(run.failures[1].text, refusal);
            QCOMPARE(run.column(3), QStringList({QStringLiteral("テキスト1"), QStringLiteral("テキスト2")}));
        }
        close(writer);
    }

    void whatArrivesDuringALoadWaitsForIt()
    {
        WindowUnderTest run;
        run.load(writeStrFile(run.folder, "small.str", numberedEntries(3)));
        const std::string large = writeStrFile(run.folder, "large.str", numberedEntries(200));
        const std::string drop = writeStrFile(run.folder, "drop.str", {{"IDS_1", "x"}});

        int shownRows = -1;
        bool visibleAfterClose = false;
        bool dropTaken = true;
        QTimer::singleShot(0, &run.window(), [&] {
            shownRows = run.rowCount();
            run.window().close();
            visibleAfterClose = run.window().isVisible();
            run.trigger("ActPopSelAll");
            dropTaken = run.drop({drop});
        });
        run.load(large);

        QCOMPARE(shownRows, 3);  // the view keeps its rows until the load has ended
        QVERIFY(visibleAfterClose);
        QVERIFY(!dropTaken);
        QCOMPARE(run.rowCount(), 200);
        QCOMPARE(run.statusLine(), QStringLiteral("読込件数：200"));
        QVERIFY(run.window().isVisible());
        // Then the command runs and the close follows.
        QTRY_VERIFY(!run.window().isVisible());
        QCOMPARE(run.window().rowTable().selectedCount(), 200u);
        run.end();
        QVERIFY(readFile(run.folder.path("backup.str")).starts_with("TXT\r\nNumStrings 200\r\n"));
    }

    void closeDuringAMergeKeepsItsResult()
    {
        WindowUnderTest run;
        run.load(writeStrFile(run.folder, "table.str", numberedEntries(100)));
        const std::string drop = writeStrFile(run.folder, "drop.str", {{"IDS_NEW", "新"}, {"IDS_2", "二"}});

        int shownRows = -1;
        bool visibleAfterClose = false;
        QVERIFY(run.drop({drop}));
        // The merge starts once the drop has been answered; this comes at its first yield.
        QTimer::singleShot(0, &run.window(), [&] {
            shownRows = run.rowCount();
            run.window().close();
            visibleAfterClose = run.window().isVisible();
        });
        QTRY_VERIFY(!run.window().isVisible());
        QCOMPARE(shownRows, 100);
        QVERIFY(visibleAfterClose);
        QCOMPARE(run.statusLine(), QStringLiteral("読込：2 同一：0 全置換：1 部分置換：0 追加：1"));
        run.end();
        const std::string backup = readFile(run.folder.path("backup.str"));
        QVERIFY(backup.starts_with("TXT\r\nNumStrings 101\r\n"));
        QVERIFY(backup.ends_with("\tID     \"IDS_NEW\"\r\n\tValue  \"\x90\x56\"\r\n"));
    }

    // A termination signal while a merge replaces texts stops the merge, which undoes what it
    // did: the rows as shown, their order and selection, the status line when the window
    // closes, and the backup are what they were before the drop.
    void terminationDuringAMergeLeavesTheTableAsBeforeTheDrop()
    {
        WindowUnderTest run;
        run.load(writeStrFile(run.folder, "table.str", numberedEntries(100)));
        QVERIFY(run.drop({writeStrFile(run.folder, "first.str", {{"IDS_1", "一"}, {"テキスト", "text"}})}));
        QTRY_VERIFY(run.statusLine().startsWith(QStringLiteral("読込：")));
        run.clickHeader(2);
        run.clickHeader(2);  // by ID, descending
        run.clickRow(3);
        run.clickRow(5, true);
        const auto shownRows = [&run] {
            std::vector<QStringList> rows;
            for (int i = 0; i < run.rowCount(); ++i) {
                rows.push_back(run.row(i));
            }
            return rows;
        };
        const std::vector<QStringList> rowsBefore = shownRows();
        const std::string saved = run.folder.path("saved.str");
        run.answerDialog(QString::fromStdString(saved));
        run.trigger("ActFileSaveStr");
        const QString statusLine = run.statusLine();
        QCOMPARE(statusLine, QStringLiteral("書込件数：100"));

        StatusLineAtClose closing(run);
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &run.window(), [&] {
            if (run.statusLine().startsWith(QStringLiteral("部分置換処理"))) {
                watch.stop();
                run.window().endOnSignal();
            }
        });
        QVERIFY(run.drop({writeStrFile(run.folder, "second.str",
                                       {{"IDS_2", "二"}, {"IDS_NEW", "新"}, {"テキスト", "TEXT"}})}));
        watch.start(0);
        QTRY_VERIFY(!run.window().isVisible());
        QCOMPARE(closing.lines.size(), 2);  // asked for during the merge, done once it has ended
        QCOMPARE(closing.lines.back(), statusLine);
        QVERIFY(shownRows() == rowsBefore);
        QCOMPARE(run.window().rowTable().selectedCount(), 2u);
        run.end();
        QCOMPARE(readFile(run.folder.path("backup.str")), readFile(saved));
    }
};

QTEST_MAIN(WindowLifecycleTest)
#include "window_lifecycle_test.moc"
