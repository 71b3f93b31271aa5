// What the list's cells show of the row table.

#include <QTest>

#include <string>

#include "platform/code_page.h"
#include "table/row_table.h"
#include "ui/row_table_model.h"

using quillane::CodePage;
using quillane::RowTable;
using quillane::RowTableModel;

class RowTableModelTest : public QObject {
    Q_OBJECT
private slots:
    void aHugeTextIsShownByItsStartOnly()
    {
        // One single-byte character, then double-byte ones: the limit falls inside a
        // double-byte character, which is left out whole.
        const CodePage codePage;
        std::string huge = "x";
        while (huge.size() < 1'000'000)
            huge += "\x82\xa0";  // あ
        RowTable table(codePage);
        table.append("IDS_HUGE", huge).previous = huge;
        table.append("IDS_SHORT", "x\x82\xa0");
        RowTableModel model(table, codePage);

        static_assert(RowTableModel::kShownTextBytes % 2 == 0, "the limit falls inside a character");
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
        table.append(std::string(limit, 'i'), std::string(limit + 1, 't'));
        RowTableModel model(table, codePage);
        QCOMPARE(model.index(0, 2).data().toString(), QString(static_cast<qsizetype>(limit), QChar(u'i')));
        QCOMPARE(model.index(0, 3).data().toString(), QString(static_cast<qsizetype>(limit), QChar(u't')));
    }
};

QTEST_MAIN(RowTableModelTest)
#include "row_table_model_test.moc"
