// The guard that keeps spreadsheets from running a cell as a formula, and its removal.
#include "export/formulaguard.h"

#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

class TestFormulaGuard final : public QObject
{
    Q_OBJECT

private slots:
    void guardsWhatASpreadsheetWouldRun_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("guarded");
        QTest::newRow("formula") << u"=HYPERLINK(\"http://x\",\"a\")"_s
                                 << u"'=HYPERLINK(\"http://x\",\"a\")"_s;
        QTest::newRow("dde") << u"=cmd|' /C calc'!A0"_s << u"'=cmd|' /C calc'!A0"_s;
        QTest::newRow("plus") << u"+1+2"_s << u"'+1+2"_s;
        // A basement floor's name is guarded too: a spreadsheet would make it a number.
        QTest::newRow("minus") << u"-1F"_s << u"'-1F"_s;
        QTest::newRow("at") << u"@SUM(1,2)"_s << u"'@SUM(1,2)"_s;
        QTest::newRow("tab") << u"\t=1"_s << u"'\t=1"_s;
        QTest::newRow("carriage return") << u"\r=1"_s << u"'\r=1"_s;
        // Guarded again, so that removing one apostrophe gives the name back.
        QTest::newRow("apostrophe") << u"'a"_s << u"''a"_s;
        QTest::newRow("plain") << u"一号梯"_s << u"一号梯"_s;
        QTest::newRow("sign inside") << u"A=1-2"_s << u"A=1-2"_s;
        QTest::newRow("address") << u"192.168.1.80"_s << u"192.168.1.80"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void guardsWhatASpreadsheetWouldRun()
    {
        QFETCH(QString, cell);
        QFETCH(QString, guarded);
        QCOMPARE(formulaGuarded(cell), guarded);
        QCOMPARE(withoutFormulaGuard(guarded), cell);
    }
};

QTEST_GUILESS_MAIN(TestFormulaGuard)
#include "test_formulaguard.moc"
