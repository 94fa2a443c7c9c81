#include "ipaddress/dottedaddress.h"
#include "ipaddress/fieldlayout.h"
#include "ipaddress/octetrules.h"

#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(quenvo::FieldTextDecision::Action)

class TestIpAddress final : public QObject
{
    Q_OBJECT

private slots:
    void octetFromText_data();
    void octetFromText();
    void parseIpString_data();
    void parseIpString();
    void readOctetLeavesTheDot();
    void dottedAddress_data();
    void dottedAddress();
    void formatIpString_data();
    void formatIpString();
    void decideFieldText_data();
    void decideFieldText();
    void completesField_data();
    void completesField();
    void layoutFields_data();
    void layoutFields();
    void fontSizes_data();
    void fontSizes();
};

void TestIpAddress::octetFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("octet"); // -1: no octet

    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("largest") << "255" << 255;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("many leading zeros") << "0000000000000000000001" << 1;
    QTest::newRow("one too many") << "256" << -1;
    // Must not wrap around to a small number.
    QTest::newRow("overflowing digits") << "4294967297" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("leading blank") << " 12" << -1;
    QTest::newRow("trailing blank") << "12 " << -1;
    QTest::newRow("plus sign") << "+12" << -1;
    QTest::newRow("minus sign") << "-5" << -1;
    QTest::newRow("minus zero") << "-0" << -1;
    QTest::newRow("hex with $") << "$1F" << -1;
    QTest::newRow("hex with 0x") << "0x1F" << -1;
    QTest::newRow("letters") << "abc" << -1;
    QTest::newRow("full-width digits") << QStringLiteral("\uFF11\uFF12") << -1;
    QTest::newRow("arabic-indic digits") << QStringLiteral("\u0661\u0662") << -1;
}

void TestIpAddress::octetFromText()
{
    QFETCH(QString, text);
    QFETCH(int, octet);
    const std::optional<quint8> result = quenvo::octetFromText(text);
    QCOMPARE(result.has_value() ? int(*result) : -1, octet);
}

void TestIpAddress::parseIpString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("octets"); // "-": no address

    QTest::newRow("plain") << "192.168.1.108"
                           << "192.168.1.108";
    QTest::newRow("zeros") << "0.0.0.0"
                           << "0.0.0.0";
    QTest::newRow("small") << "10.0.0.1"
                           << "10.0.0.1";
    QTest::newRow("leading zeros dropped") << "192.168.001.010"
                                           << "192.168.1.10";
    QTest::newRow("empty part") << "1..2.3"
                                << "1.255.2.3";
    QTest::newRow("three parts and a dot") << "192.168.1."
                                           << "192.168.1.255";
    QTest::newRow("only dots") << "..."
                               << "255.255.255.255";
    QTest::newRow("fifth part ignored") << "1.2.3.4.5"
                                        << "1.2.3.4";
    QTest::newRow("trailing dot ignored") << "1.2.3.4."
                                          << "1.2.3.4";
    QTest::newRow("out of range") << "1.2.3.300"
                                  << "1.2.3.255";
    QTest::newRow("letters") << "a.b.c.d"
                             << "255.255.255.255";
    QTest::newRow("negative part") << "1.-2.3.4"
                                   << "1.255.3.4";
    QTest::newRow("blank in part") << "1. 2.3.4"
                                   << "1.255.3.4";
    QTest::newRow("junk after last part") << "1.2.3.4x"
                                          << "1.2.3.255";
    QTest::newRow("three parts") << "192.168.1"
                                 << "-";
    QTest::newRow("empty") << ""
                           << "-";
    QTest::newRow("no dot") << "192"
                            << "-";
    QTest::newRow("other separator") << "1,2,3,4"
                                     << "-";
}

void TestIpAddress::parseIpString()
{
    QFETCH(QString, text);
    QFETCH(QString, octets);
    const std::optional<Octets> result = quenvo::parseIpString(text);
    QCOMPARE(result ? quenvo::formatIpString(*result) : QStringLiteral("-"), octets);
}

void TestIpAddress::readOctetLeavesTheDot()
{
    QStringView rest(u"12.34");
    QCOMPARE(readOctet(rest), quint8(12));
    QCOMPARE(rest, u".34");
    QVERIFY(skipDot(rest));
    QCOMPARE(rest, u"34");
    QVERIFY(!skipDot(rest));

    // Without a dot the whole text is read and left in place.
    QCOMPARE(readOctet(rest), quint8(34));
    QCOMPARE(rest, u"34");
}

// The one strict reader of dotted addresses, as the table reads a reply's address cells.
void TestIpAddress::dottedAddress_data()
{
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QString>("address"); // empty: no address
    QTest::newRow("plain") << QByteArray("192.168.1.80") << u"192.168.1.80"_s;
    QTest::newRow("leading zeros") << QByteArray("192.168.001.080") << u"192.168.1.80"_s;
    QTest::newRow("zeros and 255") << QByteArray("0.0.0.255") << u"0.0.0.255"_s;
    QTest::newRow("empty: the reply had no DevIP") << QByteArray() << QString();
    QTest::newRow("three parts") << QByteArray("192.168.1") << QString();
    QTest::newRow("five parts") << QByteArray("1.2.3.4.5") << QString();
    QTest::newRow("octet over 255") << QByteArray("1.2.3.256") << QString();
    QTest::newRow("four digits") << QByteArray("1.2.3.0004") << QString();
    QTest::newRow("empty part") << QByteArray("1..3.4") << QString();
    QTest::newRow("trailing dot") << QByteArray("1.2.3.4.") << QString();
    QTest::newRow("blank") << QByteArray("1.2.3.4 ") << QString();
    QTest::newRow("sign") << QByteArray("1.2.+3.4") << QString();
    QTest::newRow("a name") << QByteArray("display-1") << QString();
    QTest::newRow("zero byte") << QByteArray("1.2.3.4\0", 8) << QString();
}

void TestIpAddress::dottedAddress()
{
    QFETCH(QByteArray, cell);
    QFETCH(QString, address);
    const std::optional<Octets> octets = quenvo::dottedAddress(cell);
    QCOMPARE(octets ? quenvo::formatIpString(*octets) : QString(), address);
}

void TestIpAddress::formatIpString_data()
{
    QTest::addColumn<Octets>("octets");
    QTest::addColumn<bool>("inError");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << Octets{192, 168, 1, 108} << false << "192.168.1.108";
    QTest::newRow("zeros without leading zeros") << Octets{0, 0, 0, 0} << false << "0.0.0.0";
    QTest::newRow("extremes") << Octets{255, 0, 10, 255} << false << "255.0.10.255";
    QTest::newRow("while a field is rejected") << Octets{192, 168, 1, 108} << true << "255";
}

void TestIpAddress::formatIpString()
{
    QFETCH(Octets, octets);
    QFETCH(bool, inError);
    QFETCH(QString, text);
    QCOMPARE(quenvo::formatIpString(octets, inError), text);
}

void TestIpAddress::decideFieldText_data()
{
    using Action = FieldTextDecision::Action;
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("octetValue");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("octet");
    QTest::addColumn<bool>("changed");

    QTest::newRow("emptied keeps the value") << "" << 108 << Action::KeepValue << 0 << false;
    QTest::newRow("new value") << "12" << 1 << Action::Store << 12 << true;
    QTest::newRow("same value") << "1" << 1 << Action::Store << 1 << false;
    QTest::newRow("same value with zeros") << "001" << 1 << Action::Store << 1 << false;
    QTest::newRow("255 replacing a rejection") << "255" << 7 << Action::Store << 255 << true;
    QTest::newRow("too large") << "256" << 25 << Action::Reject << 0 << false;
    QTest::newRow("pasted letters") << "abc" << 0 << Action::Reject << 0 << false;
    QTest::newRow("pasted negative") << "-5" << 0 << Action::Reject << 0 << false;
}

void TestIpAddress::decideFieldText()
{
    using Action = FieldTextDecision::Action;
    QFETCH(QString, text);
    QFETCH(int, octetValue);
    QFETCH(Action, action);
    QFETCH(int, octet);
    QFETCH(bool, changed);
    const FieldTextDecision decision = quenvo::decideFieldText(text, quint8(octetValue));
    QCOMPARE(decision.action, action);
    if (action == Action::Store) {
        QCOMPARE(int(decision.octet), octet);
        QCOMPARE(decision.changed, changed);
    }
}

void TestIpAddress::completesField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caretColumn");
    QTest::addColumn<bool>("inError");
    QTest::addColumn<bool>("completes");

    QTest::newRow("third digit at the end") << "192" << 3 << false << true;
    QTest::newRow("third digit in the middle") << "192" << 2 << false << false;
    QTest::newRow("set by the program") << "192" << 0 << false << false;
    QTest::newRow("two digits") << "19" << 2 << false << false;
    QTest::newRow("while rejected") << "256" << 3 << true << false;
}

void TestIpAddress::completesField()
{
    QFETCH(QString, text);
    QFETCH(int, caretColumn);
    QFETCH(bool, inError);
    QFETCH(bool, completes);
    QCOMPARE(quenvo::completesField(text, caretColumn, inError), completes);
}

void TestIpAddress::layoutFields_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QList<QRect>>("fields");
    QTest::addColumn<QList<QRect>>("gaps");

    QTest::newRow("dialog field, 9 points = 12 pixels")
        << QSize(129, 21) << 9 << 12
        << QList<QRect>{{2, 2, 27, 19}, {33, 2, 27, 19}, {64, 2, 27, 19}, {95, 2, 27, 19}}
        << QList<QRect>{{29, 2, 4, 19}, {60, 2, 4, 19}, {91, 2, 4, 19}};
    QTest::newRow("new control") << QSize(125, 21) << 9 << 12
                                 << QList<QRect>{{0, 2, 27, 19},
                                                 {31, 2, 27, 19},
                                                 {62, 2, 27, 19},
                                                 {93, 2, 27, 19}}
                                 << QList<QRect>{{27, 2, 4, 19}, {58, 2, 4, 19}, {89, 2, 4, 19}};
    QTest::newRow("font sizes given negative")
        << QSize(129, 21) << -9 << -12
        << QList<QRect>{{2, 2, 27, 19}, {33, 2, 27, 19}, {64, 2, 27, 19}, {95, 2, 27, 19}}
        << QList<QRect>{{29, 2, 4, 19}, {60, 2, 4, 19}, {91, 2, 4, 19}};
    // (21 - 16 - 6) / 2 and (130 - 144 - 15 - 4) / 2 truncate toward zero, to 0 and -16.
    QTest::newRow("large font, odd negative values")
        << QSize(130, 21) << 12 << 16
        << QList<QRect>{{-16, 1, 36, 19}, {25, 1, 36, 19}, {66, 1, 36, 19}, {107, 1, 36, 19}}
        << QList<QRect>{{20, 1, 5, 19}, {61, 1, 5, 19}, {102, 1, 5, 19}};
    QTest::newRow("tall control") << QSize(200, 40) << 8 << 11
                                  << QList<QRect>{{45, 12, 24, 38},
                                                  {72, 12, 24, 38},
                                                  {99, 12, 24, 38},
                                                  {126, 12, 24, 38}}
                                  << QList<QRect>{{69, 12, 3, 38}, {96, 12, 3, 38}, {123, 12, 3, 38}};
}

void TestIpAddress::layoutFields()
{
    QFETCH(QSize, size);
    QFETCH(int, points);
    QFETCH(int, pixels);
    QFETCH(QList<QRect>, fields);
    QFETCH(QList<QRect>, gaps);
    const FieldLayout layout = layoutFieldsFor(size.width(), size.height(), points, pixels);
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(layout.field(i), fields[i]);
    for (int i = 0; i < gaps.size(); ++i)
        QCOMPARE(layout.gap(i), gaps[i]);
}

void TestIpAddress::fontSizes_data()
{
    QTest::addColumn<int>("dotsPerInch");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("pointsBack"); // points from those pixels

    QTest::newRow("9 points at 96 dpi") << 96 << 9 << 12 << 9;
    QTest::newRow("8 points rounds up") << 96 << 8 << 11 << 8;
    QTest::newRow("10 points at 96 dpi") << 96 << 10 << 13 << 10;
    QTest::newRow("9 points at 120 dpi") << 120 << 9 << 15 << 9;
    QTest::newRow("18 points at 96 dpi") << 96 << 18 << 24 << 18;
}

void TestIpAddress::fontSizes()
{
    QFETCH(int, dotsPerInch);
    QFETCH(int, points);
    QFETCH(int, pixels);
    QFETCH(int, pointsBack);
    QCOMPARE(fontPixelsFromPoints(points, dotsPerInch), pixels);
    QCOMPARE(fontPointsFromPixels(pixels, dotsPerInch), pointsBack);
}

QTEST_GUILESS_MAIN(TestIpAddress)
#include "test_ipaddress.moc"
