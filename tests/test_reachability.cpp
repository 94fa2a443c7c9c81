// Whether the laptop can reach a display it heard, and the two fixes offered when it
// cannot: rules without a window or a network.
#include "testdisplays.h"

#include "devicelink/localinterface.h"
#include "devicelist/displayrecord.h"
#include "devicelist/reachability.h"

#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

// "eth0" with addresses such as "192.168.1.5/24".
LocalInterface interface(const QByteArray &name, const QStringList &addresses)
{
    // The leading 7 is the same for every interface these tests build; the address list starts
    // empty and is filled from the texts below.
    LocalInterface result{7, name, {}};
    for (const QString &withPrefix : addresses) {
        const QStringList parts = withPrefix.split(u'/');
        result.addresses.append({address(parts[0].toLatin1().constData()), parts[1].toInt()});
    }
    return result;
}

// Turns address texts into addresses, in the same order. The tests use it for the listed displays
// and the taken addresses.
QList<Ipv4Address> addresses(const QStringList &texts)
{
    QList<Ipv4Address> result;
    for (const QString &text : texts)
        result.append(address(text.toLatin1().constData()));
    return result;
}

} // namespace

// Registering the type lets `LocalInterface` be a QTest data column that QFETCH can read back.
Q_DECLARE_METATYPE(LocalInterface)

class TestReachability final : public QObject
{
    Q_OBJECT

private slots:
    void interfaceText_data()
    {
        QTest::addColumn<LocalInterface>("arrivedOn");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("expected");
        const LocalInterface twoSubnets = interface("eth0", {u"192.168.1.5/24"_s, u"10.0.0.9/8"_s});
        QTest::newRow("the address whose subnet holds the display")
            << twoSubnets << u"10.20.30.40"_s << u"eth0 10.0.0.9/8"_s;
        QTest::newRow("the first address for a display in neither")
            << twoSubnets << u"172.16.0.1"_s << u"eth0 192.168.1.5/24"_s;
        QTest::newRow("the first address when the display's address is unreadable")
            << twoSubnets << QString() << u"eth0 192.168.1.5/24"_s;
        QTest::newRow("just the name without an IPv4 address")
            << interface("wlan0", {}) << u"10.0.0.1"_s << u"wlan0"_s;
    }

    void interfaceText()
    {
        QFETCH(LocalInterface, arrivedOn);
        QFETCH(QString, display);
        QFETCH(QString, expected);
        // The display text goes through `readAddress`, so the empty text of the third row reaches
        // the function as the unreadable case.
        QCOMPARE(quenvo::interfaceText(arrivedOn, readAddress(display.toLatin1())), expected);
    }

    void outsideLocalSubnets_data()
    {
        QTest::addColumn<QStringList>("laptop");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("outside");
        QTest::newRow("same /24") << QStringList{u"192.168.1.5/24"_s} << u"192.168.1.200"_s << false;
        QTest::newRow("next /24") << QStringList{u"192.168.1.5/24"_s} << u"192.168.2.5"_s << true;
        QTest::newRow("foreign network") << QStringList{u"192.168.1.5/24"_s} << u"10.0.0.7"_s << true;
        QTest::newRow("wide /16 holds it") << QStringList{u"172.16.1.5/16"_s} << u"172.16.200.7"_s << false;
        QTest::newRow("second address holds it")
            << QStringList{u"192.168.1.5/24"_s, u"10.0.0.1/24"_s} << u"10.0.0.7"_s << false;
        QTest::newRow("/32 holds only itself") << QStringList{u"10.0.0.1/32"_s} << u"10.0.0.2"_s << true;
        QTest::newRow("no address on the interface") << QStringList{} << u"10.0.0.2"_s << true;
    }

    void outsideLocalSubnets()
    {
        QFETCH(QStringList, laptop);
        QFETCH(QString, display);
        QFETCH(bool, outside);
        // The interface is not const because the same row is checked a second time with the
        // loopback flag set.
        LocalInterface arrivedOn = interface("eth0", laptop);
        QCOMPARE(quenvo::outsideLocalSubnets(address(display.toLatin1().constData()), arrivedOn), outside);
        // What came in on loopback came from this computer: never marked.
        arrivedOn.loopback = true;
        QVERIFY(!quenvo::outsideLocalSubnets(address(display.toLatin1().constData()), arrivedOn));
    }

    void freeAddressInSubnet_data()
    {
        QTest::addColumn<QString>("subnet");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("the next one up") << u"192.168.1.5/24"_s << QStringList{} << u"192.168.1.6"_s;
        QTest::newRow("taken ones skipped")
            << u"192.168.1.5/24"_s << QStringList{u"192.168.1.6"_s, u"192.168.1.7"_s} << u"192.168.1.8"_s;
        QTest::newRow("broadcast and network skipped, around")
            << u"192.168.1.254/24"_s << QStringList{} << u"192.168.1.1"_s;
        QTest::newRow("around past taken ones")
            << u"192.168.1.253/24"_s << QStringList{u"192.168.1.254"_s, u"192.168.1.1"_s} << u"192.168.1.2"_s;
        QTest::newRow("/30 has two hosts") << u"10.0.0.1/30"_s << QStringList{u"10.0.0.1"_s} << u"10.0.0.2"_s;
        QTest::newRow("/30 full") << u"10.0.0.1/30"_s << QStringList{u"10.0.0.1"_s, u"10.0.0.2"_s}
                                  << QString();
        QTest::newRow("/31 holds no host") << u"10.0.0.0/31"_s << QStringList{} << QString();
        QTest::newRow("/32 holds no host") << u"10.0.0.0/32"_s << QStringList{} << QString();
        QTest::newRow("/0 is no subnet") << u"10.0.0.0/0"_s << QStringList{} << QString();
    }

    void freeAddressInSubnet()
    {
        QFETCH(QString, subnet);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        const LocalInterface parsed = interface("eth0", {subnet});
        // The interface is built from a single text, so its first address is the subnet under
        // test.
        const auto free = quenvo::freeAddressInSubnet(parsed.addresses.first(), addresses(taken));
        // An empty optional is compared as an empty string, which is what the "none" rows expect.
        QCOMPARE(free ? free->toString() : QString(), expected);
    }

    // The proposal for the display: in the laptop's subnet on the interface it answered
    // on, none of the listed addresses, not the laptop's own.
    void proposedDisplayAddress_data()
    {
        QTest::addColumn<QStringList>("laptop");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("mask");
        QTest::newRow("next after the laptop")
            << QStringList{u"192.168.1.5/24"_s} << QStringList{u"10.0.0.7"_s} << u"192.168.1.6"_s
            << u"255.255.255.0"_s;
        QTest::newRow("listed displays and gateways skipped")
            << QStringList{u"192.168.1.5/24"_s} << QStringList{u"192.168.1.6"_s, u"192.168.1.7"_s}
            << u"192.168.1.8"_s << u"255.255.255.0"_s;
        QTest::newRow("the laptop's second address is its own too")
            << QStringList{u"192.168.1.5/24"_s, u"192.168.1.6/24"_s} << QStringList{} << u"192.168.1.7"_s
            << u"255.255.255.0"_s;
        QTest::newRow("a full /30 gives way to the next subnet")
            << QStringList{u"10.9.9.1/30"_s, u"192.168.7.1/16"_s} << QStringList{u"10.9.9.2"_s}
            << u"192.168.7.2"_s << u"255.255.0.0"_s;
        QTest::newRow("nothing free")
            << QStringList{u"10.9.9.1/30"_s} << QStringList{u"10.9.9.2"_s} << QString() << QString();
    }

    void proposedDisplayAddress()
    {
        QFETCH(QStringList, laptop);
        QFETCH(QStringList, listed);
        QFETCH(QString, ip);
        QFETCH(QString, mask);
        const auto proposal = quenvo::proposedDisplayAddress(interface("eth0", laptop), addresses(listed));
        QCOMPARE(proposal ? proposal->ip.toString() : QString(), ip);
        QCOMPARE(proposal ? proposal->mask.toString() : QString(), mask);
    }

    void laptopAddressCommand_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("command");
        QTest::newRow("the display's subnet, next free")
            << u"10.0.0.7"_s << u"255.255.255.0"_s << QStringList{u"10.0.0.7"_s}
            << u"ip addr add 10.0.0.8/24 dev eth0"_s;
        QTest::newRow("listed displays skipped")
            << u"10.0.0.7"_s << u"255.255.0.0"_s << QStringList{u"10.0.0.7"_s, u"10.0.0.8"_s}
            << u"ip addr add 10.0.0.9/16 dev eth0"_s;
        QTest::newRow("an unreadable mask counts as /24")
            << u"10.0.0.254"_s << u"255.0.255.0"_s << QStringList{} << u"ip addr add 10.0.0.1/24 dev eth0"_s;
        QTest::newRow("no mask counts as /24")
            << u"10.0.0.7"_s << QString() << QStringList{} << u"ip addr add 10.0.0.8/24 dev eth0"_s;
        QTest::newRow("a /31 mask counts as /24") << u"10.0.0.7"_s << u"255.255.255.254"_s << QStringList{}
                                                  << u"ip addr add 10.0.0.8/24 dev eth0"_s;
    }

    void laptopAddressCommand()
    {
        QFETCH(QString, display);
        QFETCH(QString, mask);
        QFETCH(QStringList, listed);
        QFETCH(QString, command);
        // Every row passes the same laptop interface, and its name eth0 ends each expected
        // command.
        const auto text = quenvo::laptopAddressCommand(
            address(display.toLatin1().constData()), readAddress(mask.toLatin1()),
            interface("eth0", {u"192.168.1.5/24"_s}), addresses(listed));
        // `value_or` maps "no command" to an empty string. No row expects that, so an empty result
        // fails the comparison.
        QCOMPARE(text.value_or(QString()), command);
    }
};

// The guiless main fits rules that are checked without a window.
QTEST_GUILESS_MAIN(TestReachability)
#include "test_reachability.moc"
