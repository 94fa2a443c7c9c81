// The conversion every received text and every sent text goes through.
#include "devicelink/codepage936.h"

#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

// Checks Cp936::decode and Cp936::encode against expected byte and text pairs, row by row.
class TestCodePage936 final : public QObject
{
    Q_OBJECT

private slots:
    void decodeNeverFails_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("ABC") << u"ABC"_s;
        QTest::newRow("Chinese") << QByteArray("\xC4\xE3\xBA\xC3") << u"你好"_s;
        QTest::newRow("zero byte is U+0000") << QByteArray("A\0B", 3) << QString::fromUtf16(u"A\0B", 3);
        // The lead byte 0x81 followed by a space gives one U+FFFD, and the space is still kept as
        // its own character.
        QTest::newRow("invalid trail byte") << QByteArray("\x81\x20Z") << u"\uFFFD Z"_s;
        QTest::newRow("lone lead byte at the end") << QByteArray("AB\x81") << u"AB\uFFFD"_s;
        // The zero byte is not taken as the lead byte's trail: the row expects U+FFFD, then
        // U+0000.
        QTest::newRow("lone lead byte before NUL")
            << QByteArray("\xC4\0", 2) << QString::fromUtf16(u"\uFFFD\0", 2);
        // Empty bytes must decode to an empty QString.
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void decodeNeverFails()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(Cp936::decode(bytes), text);
    }

    void encodeReplacesWhatItCannotRepresent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Chinese") << u"你好"_s << QByteArray("\xC4\xE3\xBA\xC3");
        // The emoji is one character made of two UTF-16 units, and the row expects a single '?'
        // for it, not one per unit.
        QTest::newRow("outside the code page") << u"A😀B"_s << QByteArray("A?B");
        QTest::newRow("lone high surrogate at the end")
            << QString::fromUtf16(u"A\xD800", 2) << QByteArray("A?");
        QTest::newRow("lone low surrogate") << QString::fromUtf16(u"\xDC00Q", 2) << QByteArray("?Q");
        QTest::newRow("U+0000 kept") << QString::fromUtf16(u"A\0B", 3) << QByteArray("A\0B", 3);
    }

    void encodeReplacesWhatItCannotRepresent()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Cp936::encode(text), bytes);
    }

    // A lead byte and a trail byte in separate calls each decode to U+FFFD, and the two halves of
    // a surrogate pair in separate calls each encode to '?'. So no call carries a partial sequence
    // into the next.
    void aConversionLeavesNothingBehindForTheNext()
    {
        QCOMPARE(Cp936::decode("\xC4"), u"\uFFFD"_s);
        QCOMPARE(Cp936::decode("\xE3"), u"\uFFFD"_s);
        QCOMPARE(Cp936::encode(QString::fromUtf16(u"\xD83D", 1)), QByteArray("?"));
        QCOMPARE(Cp936::encode(QString::fromUtf16(u"\xDE00", 1)), QByteArray("?"));
    }
};

QTEST_GUILESS_MAIN(TestCodePage936)
#include "test_codepage936.moc"
