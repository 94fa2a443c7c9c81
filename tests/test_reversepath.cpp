// Whether the system drops a display's answer before any program sees it, and the fix
// offered: rules read from a made-up routing table, without a network.
#include "testdisplays.h"

#include "devicelink/filteredanswers.h"
#include "devicelink/reversepathfilter.h"

#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

// "10.91.1.0/24 eth0" or "default wlan0", one route each.
QList<RouteEntry> routes(const QStringList &texts)
{
    QList<RouteEntry> result;
    for (const QString &text : texts) {
        const QStringList parts = text.split(u' ');
        if (parts[0] == u"default") {
            result.append({Ipv4Address::any(), 0, parts[1].toLatin1()});
            continue;
        }
        const QStringList subnet = parts[0].split(u'/');
        result.append({address(subnet[0].toLatin1().constData()), subnet[1].toInt(), parts[1].toLatin1()});
    }
    return result;
}

// The laptop of the field: the display network on eth0, maybe Wi-Fi with the default route.
LocalInterface localInterface(int index, const QByteArray &name, const char *ip, bool loopback = false)
{
    return {index, name, {{address(ip), loopback ? 8 : 24}}, loopback};
}

} // namespace

class TestReversePath final : public QObject
{
    Q_OBJECT

private slots:
    void dropsWhereNoRouteOrAnotherLeadsBack_data()
    {
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<int>("all");
        QTest::addColumn<int>("eth0");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<bool>("noRoute");
        QTest::addColumn<QByteArray>("otherInterface");

        const QStringList plugged{u"10.91.1.0/24 eth0"_s};
        const QStringList withWifi{u"10.91.1.0/24 eth0"_s, u"default wlan0"_s};
        // The stock desktop: loose mode, the display network alone, no gateway.
        QTest::newRow("loose, no route to the source")
            << plugged << 2 << 0 << u"172.31.9.20"_s << true << true << QByteArray();
        QTest::newRow("loose, own subnet")
            << plugged << 2 << 0 << u"10.91.1.20"_s << false << false << QByteArray();
        // Loose mode lets anything through that some route leads to, whichever interface.
        QTest::newRow("loose, default route via Wi-Fi")
            << withWifi << 2 << 0 << u"172.31.9.20"_s << false << false << QByteArray();
        QTest::newRow("strict, default route via Wi-Fi")
            << withWifi << 1 << 0 << u"172.31.9.20"_s << true << false << QByteArray("wlan0");
        QTest::newRow("strict, no route")
            << plugged << 1 << 0 << u"172.31.9.20"_s << true << true << QByteArray();
        // The fix: a route to the displays' subnet on eth0 passes in every mode.
        QTest::newRow("strict, route fix beats the default")
            << withWifi + QStringList{u"172.31.9.0/24 eth0"_s} << 1 << 0 << u"172.31.9.20"_s << false << false
            << QByteArray();
        QTest::newRow("loose, route fix") << plugged + QStringList{u"172.31.9.0/24 eth0"_s} << 2 << 0
                                          << u"172.31.9.20"_s << false << false << QByteArray();
        // The larger of "all" and the interface's own setting applies.
        QTest::newRow("all off, interface strict")
            << withWifi << 0 << 1 << u"172.31.9.20"_s << true << false << QByteArray("wlan0");
        QTest::newRow("all strict, interface loose")
            << withWifi << 1 << 2 << u"172.31.9.20"_s << false << false << QByteArray();
        QTest::newRow("off") << plugged << 0 << 0 << u"172.31.9.20"_s << false << false << QByteArray();
        // A less specific route on eth0 does not count when a more specific one leaves elsewhere.
        QTest::newRow("strict, longest prefix wins")
            << QStringList{u"172.31.0.0/16 eth0"_s, u"172.31.9.0/24 wlan0"_s} << 1 << 0 << u"172.31.9.20"_s
            << true << false << QByteArray("wlan0");
        QTest::newRow("values above 2 are loose")
            << plugged << 3 << 0 << u"172.31.9.20"_s << true << true << QByteArray();
    }

    void dropsWhereNoRouteOrAnotherLeadsBack()
    {
        QFETCH(QStringList, routes);
        QFETCH(int, all);
        QFETCH(int, eth0);
        QFETCH(QString, source);
        QFETCH(bool, dropped);
        QFETCH(bool, noRoute);
        QFETCH(QByteArray, otherInterface);

        const RoutingView view{::routes(routes), {all, {{"eth0", eth0}}}};
        const auto drop = reversePathDrop(address(source.toLatin1().constData()), "eth0", view);
        QCOMPARE(drop.has_value(), dropped);
        if (!drop)
            return;
        QCOMPARE(drop->interfaceName, QByteArray("eth0"));
        QCOMPARE(drop->noRoute, noRoute);
        QCOMPARE(drop->otherInterface, otherInterface);
    }

    // The search's notice names the fix for each interface that can drop something, never
    // loopback, an interface without an address, or one whose loose mode a default route makes harmless.
    void fixesNameTheFilteringInterfaces()
    {
        const QList<LocalInterface> interfaces{localInterface(1, "lo", "127.0.0.1", true),
                                               localInterface(2, "eth0", "10.91.1.10"),
                                               localInterface(3, "wlan0", "192.168.5.7"),
                                               {4, "eth1", {}, false}};
        const QString subnet = u"<subnet>/24"_s;
        const QString card = u"<card>"_s;
        RoutingView view{routes({u"10.91.1.0/24 eth0"_s, u"192.168.5.0/24 wlan0"_s}), {2, {}}};
        QCOMPARE(
            filteredAnswersFixes(interfaces, view, subnet, card),
            QStringList({u"ip route add <subnet>/24 dev eth0"_s, u"ip route add <subnet>/24 dev wlan0"_s}));
        view.routes.append({Ipv4Address::any(), 0, "wlan0"});
        QCOMPARE(filteredAnswersFixes(interfaces, view, subnet, card),
                 QStringList({u"ip route add <subnet>/24 dev <card>"_s}));
        view.settings = {0, {{"eth0", 1}}};
        QCOMPARE(filteredAnswersFixes(interfaces, view, subnet, card),
                 QStringList({u"ip route add <subnet>/24 dev eth0"_s}));
    }

    // A display is out of reach only when every interface it could answer on drops it.
    void answersDroppedOnlyWhereNoInterfaceHearsThem()
    {
        const QList<LocalInterface> interfaces{localInterface(1, "lo", "127.0.0.1", true),
                                               localInterface(2, "eth0", "10.91.1.10")};
        const RoutingView loose{routes({u"10.91.1.0/24 eth0"_s}), {2, {}}};
        const auto drop = answersDropped(address("10.40.0.240"), interfaces, loose);
        QVERIFY(drop);
        QCOMPARE(drop->interfaceName, QByteArray("eth0"));
        QVERIFY(!answersDropped(address("10.91.1.240"), interfaces, loose));
        // Wi-Fi with the default route hears it: no reason to call it out of reach.
        const QList<LocalInterface> withWifi = interfaces + QList{localInterface(3, "wlan0", "192.168.5.7")};
        RoutingView strict{routes({u"10.91.1.0/24 eth0"_s, u"default wlan0"_s}), {1, {}}};
        QVERIFY(!answersDropped(address("10.40.0.240"), withWifi, strict));
        QVERIFY(!answersDropped(address("10.40.0.240"), {}, strict));
    }

    void displaySubnetIsTheMasksSubnet_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<std::optional<int>>("prefix");
        QTest::addColumn<QString>("subnet");
        QTest::newRow("/24") << u"172.31.9.20"_s << std::optional(24) << u"172.31.9.0/24"_s;
        QTest::newRow("/20") << u"10.40.7.240"_s << std::optional(20) << u"10.40.0.0/20"_s;
        QTest::newRow("no mask reads as /24")
            << u"10.40.0.240"_s << std::optional<int>() << u"10.40.0.0/24"_s;
    }

    void displaySubnetIsTheMasksSubnet()
    {
        QFETCH(QString, display);
        QFETCH(std::optional<int>, prefix);
        QFETCH(QString, subnet);
        QCOMPARE(displaySubnet(address(display.toLatin1().constData()), prefix), subnet);
    }
};

QTEST_GUILESS_MAIN(TestReversePath)
#include "test_reversepath.moc"
