// How the command line shows the control characters of a display's texts: as symbols,
// in its tables, CSV, error lines and change log.
#include "devicelist/displaytext.h"

#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

class TestDisplayText final : public QObject
{
    Q_OBJECT

private slots:
    // C0 controls and DEL become the matching Control Pictures symbol, as in LF → ␊. C1 controls
    // and the bidirectional formatting characters become <U+XXXX> with four uppercase hex digits
    // instead.
    void controlsShowAsSymbols_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");

        QTest::newRow("plain") << u"1号梯 Lobby"_s << u"1号梯 Lobby"_s;
        QTest::newRow("empty") << QString() << QString();
        // The _s literal keeps its length, so the embedded zero stays in and the string has three
        // characters.
        QTest::newRow("zero byte") << u"a\0b"_s << u"a␀b"_s;
        QTest::newRow("line feed and tab") << u"a\n\tb"_s << u"a␊␉b"_s;
        QTest::newRow("carriage return") << u"a\rb"_s << u"a␍b"_s;
        // Only the escape character is replaced, so the rest of the sequence stays as plain text.
        QTest::newRow("escape sequence") << u"\x1b[31mred"_s << u"␛[31mred"_s;
        QTest::newRow("unit separator, last C0") << u"\x1f"_s << u"␟"_s;
        QTest::newRow("delete") << u"a\x7f"_s << u"a␡"_s;
        QTest::newRow("C1: next line") << u"a\u0085b"_s << u"a<U+0085>b"_s;
        QTest::newRow("C1: control sequence introducer") << u"\u009b31m"_s << u"<U+009B>31m"_s;
        // Without the substitution the override would reorder how the following characters
        // display, making this text look like a different file name.
        QTest::newRow("right-to-left override") << u"abc\u202Efdp.exe"_s << u"abc<U+202E>fdp.exe"_s;
        QTest::newRow("first and last embedding controls") << u"\u202A\u202E"_s << u"<U+202A><U+202E>"_s;
        QTest::newRow("isolates") << u"\u2066x\u2069"_s << u"<U+2066>x<U+2069>"_s;
        QTest::newRow("marks") << u"\u200E\u200F\u061C"_s << u"<U+200E><U+200F><U+061C>"_s;
        // Just outside the ranges: shown as they are.
        QTest::newRow("neighbours") << u"\u00A0\u2029\u202F\u2065\u206A"_s
                                    << u"\u00A0\u2029\u202F\u2065\u206A"_s;
    }

    void controlsShowAsSymbols()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // Each row checks withControlsShown alone, without any table or CSV around it.
        QCOMPARE(withControlsShown(text), shown);
    }
};

QTEST_GUILESS_MAIN(TestDisplayText)
#include "test_displaytext.moc"
