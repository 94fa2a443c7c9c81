// Which IP cells log in opens, and the reason given for the others. The cell comes from
// the network, so a forged reply must not make the window open anything but a display's
// own page.
#include "devicelist/devicewebpage.h"

#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

// Each row runs one IP cell through deviceWebPageUrl, and the outcome must take exactly one of two
// forms: a URL with an empty reason, or no URL with a reason containing the expected fragment.
class TestDeviceWebPage final : public QObject
{
    Q_OBJECT

private slots:
    void addresses_data()
    {
        QTest::addColumn<QByteArray>("ipCell");
        QTest::addColumn<QString>("url");        // empty when nothing may open
        QTest::addColumn<QString>("reasonPart"); // in the reason otherwise

        QTest::newRow("address") << QByteArray("192.168.1.80") << u"http://192.168.1.80"_s << QString();
        // Octets are read as decimal even with leading zeros, so 001 becomes 1 and 010 becomes 10,
        // and the URL carries the normalized form rather than the cell's text.
        QTest::newRow("leading zeros, never octal")
            << QByteArray("192.168.001.010") << u"http://192.168.1.10"_s << QString();
        QTest::newRow("first outside 0.x") << QByteArray("1.0.0.0") << u"http://1.0.0.0"_s << QString();
        QTest::newRow("last before loopback")
            << QByteArray("126.255.255.255") << u"http://126.255.255.255"_s << QString();
        QTest::newRow("first after loopback")
            << QByteArray("128.0.0.1") << u"http://128.0.0.1"_s << QString();
        QTest::newRow("last before multicast")
            << QByteArray("223.255.255.254") << u"http://223.255.255.254"_s << QString();
        // A subnet's broadcast address in a /24 is a host address in a larger subnet.
        QTest::newRow("ends in 255") << QByteArray("10.0.1.255") << u"http://10.0.1.255"_s << QString();

        QTest::newRow("this network") << QByteArray("0.0.0.0") << QString() << u"0.0.0.0 表示“本网络”"_s;
        QTest::newRow("this network, other host") << QByteArray("0.1.2.3") << QString() << u"0.1.2.3"_s;
        QTest::newRow("loopback") << QByteArray("127.0.0.1") << QString() << u"127.0.0.1 是本机的回环地址"_s;
        QTest::newRow("loopback, leading zeros")
            << QByteArray("127.000.000.001") << QString() << u"127.0.0.1 是本机的回环地址"_s;
        QTest::newRow("loopback, last") << QByteArray("127.255.255.254") << QString() << u"回环地址"_s;
        QTest::newRow("multicast, first")
            << QByteArray("224.0.0.1") << QString() << u"224.0.0.1 是组播地址"_s;
        QTest::newRow("multicast, last") << QByteArray("239.255.255.255") << QString() << u"组播地址"_s;
        // 240 and above are reserved for a page as for a new address (see Ipv4Address).
        QTest::newRow("experimental, first")
            << QByteArray("240.0.0.1") << QString() << u"240.0.0.1 是保留地址"_s;
        QTest::newRow("experimental, last") << QByteArray("255.255.255.254") << QString() << u"保留地址"_s;
        QTest::newRow("broadcast") << QByteArray("255.255.255.255") << QString()
                                   << u"255.255.255.255 是广播地址"_s;

        // A cell that is not four dotted decimal octets is refused and quoted in the reason; a
        // path or port after a valid address makes the whole cell invalid rather than being
        // stripped off.
        QTest::newRow("empty") << QByteArray() << QString() << u"“”不是 IPv4 地址"_s;
        QTest::newRow("a host name") << QByteArray("example.com") << QString() << u"“example.com”"_s;
        QTest::newRow("a path smuggled in") << QByteArray("1.2.3.4/evil") << QString() << u"1.2.3.4/evil"_s;
        QTest::newRow("a port smuggled in") << QByteArray("1.2.3.4:8080") << QString() << u"1.2.3.4:8080"_s;
        QTest::newRow("octet over 255") << QByteArray("1.2.3.256") << QString() << u"1.2.3.256"_s;
        QTest::newRow("three parts") << QByteArray("1.2.3") << QString() << u"不是 IPv4 地址"_s;
        // Non-ASCII bytes must appear in the reason as text decoded through code page 936, not as
        // raw bytes.
        QTest::newRow("code page 936 text") << QByteArray("\xB5\xE7\xCC\xDD") << QString() << u"“电梯”"_s;
        // A 5000-byte cell is quoted as its first 40 characters, then an ellipsis and the closing
        // quote, which keeps the reason short however long the forged cell is.
        QTest::newRow("a long forged cell is cut short")
            << QByteArray(5000, '9') << QString() << QString(40, u'9') + u"…”"_s;
    }

    void addresses()
    {
        QFETCH(QByteArray, ipCell);
        QFETCH(QString, url);
        QFETCH(QString, reasonPart);
        const DeviceWebPage page = deviceWebPageUrl(ipCell);
        // An empty expected url stands for QUrl(), so a refused cell must yield an empty URL, not
        // a partial one.
        QCOMPARE(page.url, url.isEmpty() ? QUrl() : QUrl(url));
        // On refusal, the reason actually produced is printed as the failure message, so a
        // mismatch shows its text.
        if (url.isEmpty())
            QVERIFY2(page.reason.contains(reasonPart), qPrintable(page.reason));
        else
            QCOMPARE(page.reason, QString());
    }
};

QTEST_GUILESS_MAIN(TestDeviceWebPage)
#include "test_devicewebpage.moc"
