/*
 * Table-driven tests for the quenvo address helpers: each slot ending in _data fills a table of
 * rows, and its partner fetches one row at a time, calls one free function or type, and compares
 * the result with the expected columns. Octets and dotted addresses are read three ways: a strict
 * octet reader, a lenient field string parser that turns bad parts into 255, and a strict reader
 * for reply cells. That strict reader also feeds the reserved-range and subnet checks. MAC text is
 * tested in both directions, along with how an address field edits, lays out and sizes its font.
 * No slot shares state with another.
 */
#include "ipaddress/fieldlayout.h"
#include "ipaddress/ipv4address.h"
#include "ipaddress/macaddress.h"
#include "ipaddress/octetrules.h"
#include "ipaddress/subnet.h"

#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

// Enum types used as columns must be registered metatypes, or QTest::addColumn and QFETCH cannot
// store and return them.
Q_DECLARE_METATYPE(quenvo::FieldTextDecision::Action)
Q_DECLARE_METATYPE(quenvo::Ipv4Address::Reserved)

class TestIpAddress final : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs private slots in the order they are declared, and uses a slot named X_data only
    // to feed rows to X.
    void octetFromText_data();
    void octetFromText();
    void parseIpString_data();
    void parseIpString();
    void readOctetLeavesTheDot();
    void readAddress_data();
    void readAddress();
    void reserved_data();
    void reserved();
    void subnet_data();
    void subnet();
    void macFromText_data();
    void macFromText();
    void macText_data();
    void macText();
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
    // An octet fits in quint8, which has no spare value for "none", so an int column with -1
    // covers both outcomes.
    QTest::addColumn<int>("octet"); // -1: no octet

    // A valid octet is made only of ASCII decimal digits worth at most 255. Any number of leading
    // zeros is allowed. Signs, blanks, hex prefixes and non-ASCII digits are each rejected, even
    // when the value they spell would fit.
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
    // An empty optional maps to -1, so a single comparison checks both whether a value was found
    // and which value it was.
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
    // The result is formatted back to text so the expected column stays readable, and "-" marks
    // rows where parsing gives no address.
    QCOMPARE(result ? quenvo::formatIpString(*result) : QStringLiteral("-"), octets);
}

void TestIpAddress::readOctetLeavesTheDot()
{
    QStringView rest(u"12.34");
    // readOctet consumes only the digits. After reading 12 from "12.34", the dot is still at the
    // front of rest.
    QCOMPARE(readOctet(rest), quint8(12));
    QCOMPARE(rest, u".34");
    QVERIFY(skipDot(rest));
    QCOMPARE(rest, u"34");
    // When the next character is a digit, skipDot returns false and leaves rest as it is, so "34"
    // is still there to be read.
    QVERIFY(!skipDot(rest));

    // Without a dot the whole text is read and left in place.
    QCOMPARE(readOctet(rest), quint8(34));
    QCOMPARE(rest, u"34");
}

// The one strict reader of dotted addresses, as the table reads a reply's address cells.
void TestIpAddress::readAddress_data()
{
    // Unlike parseIpString, this reader rejects the whole cell for any flaw: a missing or extra
    // part, an empty part, more than three digits (so "0004" fails even though its value is 4), a
    // blank, a sign or a stray byte.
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
    // The explicit length 8 keeps the trailing zero byte inside the array, so the row checks that
    // the reader looks at the cell's whole length and does not stop at the first zero byte as a C
    // string would.
    QTest::newRow("zero byte") << QByteArray("1.2.3.4\0", 8) << QString();
}

void TestIpAddress::readAddress()
{
    QFETCH(QByteArray, cell);
    QFETCH(QString, address);
    const std::optional<Ipv4Address> read = quenvo::readAddress(cell);
    QCOMPARE(read ? read->toString() : QString(), address);
}

void TestIpAddress::reserved_data()
{
    using Reserved = Ipv4Address::Reserved;
    QTest::addColumn<QString>("address");
    QTest::addColumn<Reserved>("reserved");

    QTest::newRow("this network") << u"0.0.0.0"_s << Reserved::ThisNetwork;
    QTest::newRow("this network, last") << u"0.255.255.255"_s << Reserved::ThisNetwork;
    QTest::newRow("first after this network") << u"1.0.0.0"_s << Reserved::None;
    QTest::newRow("last before loopback") << u"126.255.255.255"_s << Reserved::None;
    QTest::newRow("loopback") << u"127.0.0.1"_s << Reserved::Loopback;
    QTest::newRow("first after loopback") << u"128.0.0.0"_s << Reserved::None;
    QTest::newRow("last before multicast") << u"223.255.255.255"_s << Reserved::None;
    QTest::newRow("multicast, first") << u"224.0.0.0"_s << Reserved::Multicast;
    QTest::newRow("multicast, last") << u"239.255.255.255"_s << Reserved::Multicast;
    QTest::newRow("experimental, first") << u"240.0.0.0"_s << Reserved::Experimental;
    QTest::newRow("experimental, last") << u"255.255.255.254"_s << Reserved::Experimental;
    QTest::newRow("broadcast") << u"255.255.255.255"_s << Reserved::Broadcast;
}

void TestIpAddress::reserved()
{
    QFETCH(QString, address);
    QFETCH(Ipv4Address::Reserved, reserved);
    // The optional is dereferenced without a check, so every row must hold a well-formed dotted
    // address.
    const Ipv4Address read = *quenvo::readAddress(address);
    QCOMPARE(read.reserved(), reserved);
    // isReserved must agree with reserved() in every row: true exactly when the category is not
    // None.
    QCOMPARE(read.isReserved(), reserved != Ipv4Address::Reserved::None);
}

// The subnet of an address and a mask, its hosts, and whether the address is one of them.
void TestIpAddress::subnet_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("prefix");    // -1: the mask makes no subnet
    QTest::addColumn<QString>("hosts"); // first and last usable host; empty: none
    QTest::addColumn<bool>("usable");   // the address is a usable host

    QTest::newRow("/24 host") << u"192.168.1.80"_s << u"255.255.255.0"_s << 24
                              << u"192.168.1.1-192.168.1.254"_s << true;
    QTest::newRow("/24 network") << u"192.168.1.0"_s << u"255.255.255.0"_s << 24
                                 << u"192.168.1.1-192.168.1.254"_s << false;
    QTest::newRow("/24 broadcast") << u"192.168.1.255"_s << u"255.255.255.0"_s << 24
                                   << u"192.168.1.1-192.168.1.254"_s << false;
    // .255 of the lower half and .0 of the upper half are ordinary hosts in a /23.
    QTest::newRow("x.x.0.255 in a /23")
        << u"192.168.0.255"_s << u"255.255.254.0"_s << 23 << u"192.168.0.1-192.168.1.254"_s << true;
    QTest::newRow("x.x.1.0 in a /23")
        << u"192.168.1.0"_s << u"255.255.254.0"_s << 23 << u"192.168.0.1-192.168.1.254"_s << true;
    QTest::newRow("/30 host") << u"10.0.0.2"_s << u"255.255.255.252"_s << 30 << u"10.0.0.1-10.0.0.2"_s
                              << true;
    QTest::newRow("/30 broadcast") << u"10.0.0.3"_s << u"255.255.255.252"_s << 30 << u"10.0.0.1-10.0.0.2"_s
                                   << false;
    // A /31 or /32 leaves no addresses between the network and broadcast ends, so hostRange is
    // empty and no address counts as usable.
    QTest::newRow("/31 lower") << u"10.0.0.0"_s << u"255.255.255.254"_s << 31 << QString() << false;
    QTest::newRow("/31 upper") << u"10.0.0.1"_s << u"255.255.255.254"_s << 31 << QString() << false;
    QTest::newRow("/32") << u"10.0.0.7"_s << u"255.255.255.255"_s << 32 << QString() << false;
    QTest::newRow("/1 reaches the top")
        << u"200.0.0.1"_s << u"128.0.0.0"_s << 1 << u"128.0.0.1-255.255.255.254"_s << true;
    // Only masks made of leading one bits followed by zeros give a subnet. An all-zero mask is
    // rejected as well; it does not become a /0.
    QTest::newRow("mask of zeros") << u"10.0.0.7"_s << u"0.0.0.0"_s << -1 << QString() << false;
    QTest::newRow("mask with a hole") << u"10.0.0.7"_s << u"255.0.255.0"_s << -1 << QString() << false;
    QTest::newRow("ones at the end") << u"10.0.0.7"_s << u"0.0.0.255"_s << -1 << QString() << false;
    QTest::newRow("a stray low bit") << u"10.0.0.7"_s << u"255.255.255.1"_s << -1 << QString() << false;
}

void TestIpAddress::subnet()
{
    QFETCH(QString, address);
    QFETCH(QString, mask);
    QFETCH(int, prefix);
    QFETCH(QString, hosts);
    QFETCH(bool, usable);
    const Ipv4Address host = *quenvo::readAddress(address);
    // Both cells are dereferenced unchecked, so every address and mask in the table must be well
    // formed, including the masks that fromMask then refuses.
    const std::optional<Subnet> subnet = Subnet::fromMask(host, *quenvo::readAddress(mask));
    QCOMPARE(subnet ? subnet->prefixLength : -1, prefix);
    // A rejected mask has no prefix, mask or range to compare, so the row ends once the empty
    // result has been checked.
    if (!subnet)
        return;
    // The mask rebuilt from the prefix length must print as the input mask, which shows that the
    // prefix round-trips.
    QCOMPARE(subnet->mask().toString(), mask);
    const auto range = subnet->hostRange();
    QCOMPARE(range ? range->first.toString() + u'-' + range->second.toString() : QString(), hosts);
    QCOMPARE(subnet->isUsableHost(host), usable);
}

void TestIpAddress::macFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes"); // empty: no MAC address

    const QByteArray bytes = QByteArray::fromHex("001A2B3C4D5E");
    QTest::newRow("dashes") << "00-1A-2B-3C-4D-5E" << bytes;
    QTest::newRow("colons, lower case") << "00:1a:2b:3c:4d:5e" << bytes;
    // Six two-digit hex groups are accepted, all joined by dashes or all by colons, as are twelve
    // bare hex digits. Case does not matter and surrounding blanks are trimmed. Mixed separators,
    // wrong group counts, one-digit groups and dotted groups each give no address.
    QTest::newRow("twelve digits") << "001a2B3C4d5E" << bytes;
    QTest::newRow("blanks around") << " 00-1A-2B-3C-4D-5E\t" << bytes;
    QTest::newRow("mixed separators") << "00-1A:2B-3C-4D-5E" << QByteArray();
    QTest::newRow("five groups") << "00-1A-2B-3C-4D" << QByteArray();
    QTest::newRow("seven groups") << "00-1A-2B-3C-4D-5E-6F" << QByteArray();
    QTest::newRow("eleven digits") << "001A2B3C4D5" << QByteArray();
    QTest::newRow("not hexadecimal") << "00-1A-2B-3C-4D-5G" << QByteArray();
    QTest::newRow("one-digit group") << "0-1A-2B-3C-4D-5E" << QByteArray();
    QTest::newRow("dots") << "001A.2B3C.4D5E" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
}

void TestIpAddress::macFromText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const std::optional<MacAddress> mac = MacAddress::fromText(text);
    QCOMPARE(mac ? mac->bytes() : QByteArray(), bytes);
}

// A MAC's text as the list shows it and as a workbook saves it; a frame cut short carries
// fewer than six bytes, and those are written as they are.
void TestIpAddress::macText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("digits");

    QTest::newRow("six bytes") << QByteArray::fromHex("001a2b3c4d5e") << QByteArray("00-1A-2B-3C-4D-5E")
                               << QByteArray("001A2B3C4D5E");
    QTest::newRow("extremes") << QByteArray::fromHex("00ff000000ff") << QByteArray("00-FF-00-00-00-FF")
                              << QByteArray("00FF000000FF");
    QTest::newRow("cut short") << QByteArray::fromHex("0a0b") << QByteArray("0A-0B") << QByteArray("0A0B");
    QTest::newRow("none") << QByteArray() << QByteArray() << QByteArray();
}

void TestIpAddress::macText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, digits);
    // The bytes are taken as given, so a short or empty array goes through every check below
    // unchanged.
    const MacAddress mac(bytes);
    QCOMPARE(mac.text(), text);
    MacAddress::Text written;
    // Digits are written into a caller-owned MacAddress::Text buffer, and the returned value is
    // compared: upper-case hex with no separators.
    QCOMPARE(mac.writeDigits(written), digits);
    QCOMPARE(mac.bytes(), bytes);
    // Two MacAddress objects built from the same bytes have equal keys.
    QCOMPARE(MacAddress(mac.bytes()).key(), mac.key());
}

void TestIpAddress::formatIpString_data()
{
    QTest::addColumn<Octets>("octets");
    QTest::addColumn<bool>("inError");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << Octets{192, 168, 1, 108} << false << "192.168.1.108";
    QTest::newRow("zeros without leading zeros") << Octets{0, 0, 0, 0} << false << "0.0.0.0";
    QTest::newRow("extremes") << Octets{255, 0, 10, 255} << false << "255.0.10.255";
    // In this row the stored octets are ignored and the text is just "255".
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

    // When a field is emptied, the stored octet stays unchanged. A valid number is stored, with
    // changed set only when its value differs ("001" against 1 does not count as a change).
    // Anything that is not an octet is rejected.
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
    // Only a Store has a meaningful octet and changed flag, so KeepValue and Reject rows leave
    // those columns unchecked.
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

    // In these rows a field completes only when it holds three digits, the caret sits after the
    // third one, and the field is not in error. A caret at 0 stands for text the program set,
    // which never completes.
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

    // Four 27-pixel fields and three 4-pixel gaps need 120 pixels, and (129 - 120 - 4) / 2 = 2
    // puts the first field at x 2. The top is (21 - 12 - 6) / 2 + 1 = 2, and the height is 21 - 2
    // = 19.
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
    // Negative sizes give the same rectangles as 9 points and 12 pixels, so in this row the sign
    // has no effect on the layout.
    QTest::newRow("font sizes given negative")
        << QSize(129, 21) << -9 << -12
        << QList<QRect>{{2, 2, 27, 19}, {33, 2, 27, 19}, {64, 2, 27, 19}, {95, 2, 27, 19}}
        << QList<QRect>{{29, 2, 4, 19}, {60, 2, 4, 19}, {91, 2, 4, 19}};
    // (21 - 16 - 6) / 2 and (130 - 144 - 15 - 4) / 2 truncate toward zero, to 0 and -16.
    QTest::newRow("large font, odd negative values")
        << QSize(130, 21) << 12 << 16
        << QList<QRect>{{-16, 1, 36, 19}, {25, 1, 36, 19}, {66, 1, 36, 19}, {107, 1, 36, 19}}
        << QList<QRect>{{20, 1, 5, 19}, {61, 1, 5, 19}, {102, 1, 5, 19}};
    // At 11 pixels the fields are 24 wide and the gaps 3, and (200 - 96 - 9 - 4) / 2 = 45 gives
    // the first x. The top is (40 - 11 - 6) / 2 + 1 = 12.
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

    // Points convert to pixels as points × dpi / 72, rounded to nearest. For example, 8 × 96 / 72
    // = 10.67 gives 11, and 9 × 120 / 72 = 15.
    QTest::newRow("9 points at 96 dpi") << 96 << 9 << 12 << 9;
    // The way back also rounds: 11 × 72 / 96 = 8.25 returns 8, so the original point size survives
    // the round trip.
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
    // The pixels are converted back with the same dpi, so each row checks that converting there
    // and back returns the starting point size.
    QCOMPARE(fontPointsFromPixels(pixels, dotsPerInch), pointsBack);
}

// A core application is enough here, because the layout rows only do arithmetic on QSize and QRect
// and create no widgets.
QTEST_GUILESS_MAIN(TestIpAddress)
#include "test_ipaddress.moc"
