// SPDX-License-Identifier: GPL-3.0-or-later
// The window program as a process: how it ends when it is told to end from outside.

#include <signal.h>

#include <QProcess>
#include <QTest>

#include "window_under_test.h"

using quillane::test::numberedEntries;
using quillane::test::readFile;
using quillane::test::TempDir;
using quillane::test::writeStrFile;

class WindowProcessTest : public QObject {
    Q_OBJECT
private slots:
    // SIGTERM while a merge replaces texts: the merge stops at its next yield and undoes what
    // it did, and the program ends within seconds as a close ends it, with the backup of the
    // table as it was loaded and the settings written, and the failure on stderr, not in a box
    // nobody can answer. A failure that leaves an event handler is reported as any failure is,
    // and the program goes on.
    void terminationDuringAMergeEndsWithTheBackup()
    {
        TempDir folder;
        constexpr int kRows = 2000;
        const std::string table = writeStrFile(folder, "table.str", numberedEntries(kRows));
        const std::string drop = writeStrFile(folder, "drop.str", {{"テキスト", "text"}});

        QProcess child;
        child.start(QStringLiteral(QUILLANE_WINDOW_CHILD),
                    {QString::fromStdString(folder.path("")), QString::fromStdString(table),
                     QString::fromStdString(drop)});
        QVERIFY(child.waitForStarted());
        QByteArray output;
        while (!output.contains("merging\n")) {
            QVERIFY2(child.waitForReadyRead(60000), child.readAllStandardError().constData());
            output += child.readAllStandardOutput();
        }
        QCOMPARE(kill(static_cast<pid_t>(child.processId()), SIGTERM), 0);
        QVERIFY(child.waitForFinished(10000));
        output += child.readAllStandardOutput();

        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(output, QByteArray("box: メモリが足りません.\nmerging\n"));
        QVERIFY(child.readAllStandardError().contains("終了が求められたため、処理を中断しました."));
        QCOMPARE(readFile(folder.path("backup.str")), readFile(table));
        QCOMPARE(readFile(folder.path("quillane.ini")),
                 "[File Section]\r\nLast Openfile=" + table + "\r\nLast Savefile=\r\n");
    }
};

QTEST_GUILESS_MAIN(WindowProcessTest)
#include "window_process_test.moc"
