// SPDX-License-Identifier: GPL-3.0-or-later
// What the list's cells show of the row table.

#include <QTest>
#include <QTextDocument>

#include <string>

#include "platform/code_page.h"
#include "platform/feedback.h"
#include "review/row_review.h"
#include "table/row_table.h"
#include "ui/row_table_model.h"

using quillane::CodePage;
using quillane::RowStatus;
using quillane::RowTable;
using quillane::RowTableModel;

// Fills a small row table, puts a RowTableModel over it and reads cells through index().data(), as
// a view would. Column 2 gives the ID, 3 the current text and 4 the previous one. Two tests pin
// how much of a long text is shown; the others run reviewRows on the filled table before they read
// a tooltip. The table holds bytes of the code page, so Japanese text goes in as raw bytes or
// through fromUtf8.
class RowTableModelTest : public QObject {
    Q_OBJECT
private slots:
    void aHugeTextIsShownByItsStartOnly()
    {
        // One single-byte character, then double-byte ones: the limit falls inside a
        // double-byte character, which is left out whole.
        const CodePage codePage;
        std::string huge = "x";
        // The size stays odd, 1 + 2n, so the loop ends at 1,000,001 bytes with no half character
        // at the end.
        while (huge.size() < 1'000'000) {
            huge += "\x82\xa0";  // あ
        }
        RowTable table(codePage);
        table.append("IDS_HUGE", huge).previous = huge;
        table.append("IDS_SHORT", "x\x82\xa0");
        RowTableModel model(table, codePage);

        static_assert(RowTableModel::kShownTextBytes % 2 == 0, "the limit falls inside a character");
        // After the x at offset 0 the double-byte characters start at odd offsets, so an even
        // limit cuts one in two. A limit of 10 would hold x and (10 - 1) / 2 = 4 whole characters,
        // 9 bytes, and drop the lone lead byte.
        const auto shownCharacters = static_cast<qsizetype>((RowTableModel::kShownTextBytes - 1) / 2);
        const QString shownStart = QStringLiteral("x") + QString(shownCharacters, QChar(u'あ'));
        QCOMPARE(model.index(0, 3).data().toString(), shownStart);
        QCOMPARE(model.index(0, 4).data().toString(), shownStart);
        QCOMPARE(model.index(1, 3).data().toString(), QStringLiteral("xあ"));
        QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("IDS_SHORT"));
    }

    void aTextUpToTheLimitIsShownWhole()
    {
        const CodePage codePage;
        const std::size_t limit = RowTableModel::kShownTextBytes;
        RowTable table(codePage);
        // The ID has exactly the limit and comes back whole; the text is one byte longer and loses
        // that byte.
        table.append(std::string(limit, 'i'), std::string(limit + 1, 't'));
        RowTableModel model(table, codePage);
        QCOMPARE(model.index(0, 2).data().toString(), QString(static_cast<qsizetype>(limit), QChar(u'i')));
        QCOMPARE(model.index(0, 3).data().toString(), QString(static_cast<qsizetype>(limit), QChar(u't')));
    }

    // The tooltip of a row with findings names each check in Japanese with what differs.
    void findingsAreNamedInTheToolTip_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("toolTip");
        const auto row = [](const char* name, const char* previous, const char* current,
                            const char* toolTip) {
            QTest::newRow(name) << QString::fromUtf8(previous) << QString::fromUtf8(current)
                                << QString::fromUtf8(toolTip);
        };
        // %d stands in both texts and goes unnamed; %s is left only in the previous one, %u only
        // in the current one.
        row("gone and added", "%s: %d件", "%d件: %u", "書式：なくなった %s、増えた %u");
        row("order", "%s %d", "%d %s", "書式：順序が変わった");
        row("escape", "a\\nb\\n", "ab", "エスケープ：なくなった \\n \\n");
        row("accelerator", "ファイル", "ファイル(&F)", "アクセラレータ：増えた &F");
        row("accelerators' order", "&Open &Save", "&Save &Open", "アクセラレータ：順序が変わった");
        row("leading", " x", "x", "前後の空白：先頭");
        // The blank at the end is a full-width space, which counts as white space too.
        row("trailing", "x", "x　", "前後の空白：末尾");
        row("both ends", " x ", "x", "前後の空白：先頭と末尾");
        row("one a line", "%s\\n", "x", "書式：なくなった %s\nエスケープ：なくなった \\n");
        // Passed on raw, <b> would be read as markup and vanish from the placeholder.
        row("a tag in a placeholder", "{0:<b>}", "x", "書式：なくなった {0:<b>}");
        row("none", "%s", "%s です", "");
    }

    void findingsAreNamedInTheToolTip()
    {
        QFETCH(QString, previous);
        QFETCH(QString, current);
        QFETCH(QString, toolTip);
        const CodePage codePage;
        RowTable table(codePage);
        table.append("IDS_X", codePage.fromUtf8(current.toStdString()), RowStatus::Replaced).previous =
            codePage.fromUtf8(previous.toStdString());
        quillane::SilentFeedback feedback;
        quillane::reviewRows(table, codePage, feedback);
        RowTableModel model(table, codePage);
        const QString shown = model.index(0, 3).data(Qt::ToolTipRole).toString();
        // A tooltip that would be taken for HTML is given as HTML that shows the text as it is.
        QTextDocument document;
        document.setHtml(shown);
        // A plain tooltip is compared directly, because parsing it as HTML would turn the line
        // break between two findings into a space.
        QCOMPARE(Qt::mightBeRichText(shown) ? document.toPlainText() : shown, toolTip);
    }

    // A text cell whose texts are too long to compare says so after the findings.
    void theFindingsComeBeforeTheTextsBeingTooLong()
    {
        const CodePage codePage;
        RowTable table(codePage);
        const std::string thousand(1000, 'x');  // 1003 characters against 1000
        table.append("IDS_LONG", thousand, RowStatus::Replaced).previous = "%s " + thousand;
        quillane::SilentFeedback feedback;
        quillane::reviewRows(table, codePage, feedback);
        RowTableModel model(table, codePage);
        // The ID cell carries the findings alone; the notice about the length belongs to the two
        // text columns.
        QCOMPARE(model.index(0, 2).data(Qt::ToolTipRole).toString(), QStringLiteral("書式：なくなった %s"));
        for (int column : {3, 4}) {
            QCOMPARE(model.index(0, column).data(Qt::ToolTipRole).toString(),
                     QStringLiteral("書式：なくなった %s\n違いが長すぎて表示できません"));
        }
    }
};

// QTextDocument needs the application object for its fonts, so this main creates one.
QTEST_MAIN(RowTableModelTest)
#include "row_table_model_test.moc"
