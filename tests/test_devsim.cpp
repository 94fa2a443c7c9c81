// The simulated displays on loopback, met the way the program meets real ones.
#include "devsimprocess.h"

#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelink/messages.h"
#include "devicelink/udpendpoint.h"
#include "devicelist/devicerow.h"

#include <QTest>

#include <memory>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

// The endpoint and the simulator both live on loopback, so no real network is touched.
constexpr Ipv4Address Loopback = Ipv4Address::localHost();

// Device specs in the key=value form that --device takes; A has dhcp=0 and B has dhcp=1, so the
// DHCP column is checked in both states.
const QString DeviceA =
    u"name=一号梯,mac=00-1A-2B-3C-4D-5E,ip=192.168.1.80,mask=255.255.255.0,gw=192.168.1.1,"
    u"dhcp=0,model=KRM-PWX"_s;
const QString DeviceB = u"name=二号梯,mac=00-1A-2B-3C-4D-5F,ip=10.20.30.40,mask=255.255.0.0,gw=10.20.0.1,"
                        u"dhcp=1,model=KRM-S"_s;
// Raw bytes of the mac fields in DeviceA and DeviceB, compared against MacBytesColumn and used to
// address requests.
const QByteArray MacA = QByteArray::fromHex("001A2B3C4D5E");
const QByteArray MacB = QByteArray::fromHex("001A2B3C4D5F");

// Row cells hold code page 936 bytes, so expected Chinese text is encoded the same way before it
// is compared.
QByteArray gbk(QStringView text)
{
    return Cp936::encode(text);
}

// The program's side of the conversation: an endpoint on loopback that talks to one
// simulator and keeps what comes back.
class Conversation final
{
public:
    // Starts the simulator first, because the endpoint's remote port is only known once the
    // simulator has bound its port. Returns false if either step fails; a socket failure is logged
    // as text.
    bool start(const QStringList &simulatorArguments)
    {
        // Port 0 lets the simulator pick a free port, which simulator.port() reads back below.
        const QStringList loopback{u"--address"_s, u"127.0.0.1"_s, u"--port"_s, u"0"_s,
                                   u"--reply-to-sender"_s};
        if (!simulator.start(QStringLiteral(QUENVO_DEVSIM), loopback + simulatorArguments))
            return false;
        endpoint = std::make_unique<UdpEndpoint>(Loopback, 0, Loopback, simulator.port());
        if (const SocketOutcome opened = endpoint->open(); !opened) {
            qWarning() << socketFailureText(opened.failure());
            return false;
        }
        // The endpoint is also the context object, so the connection ends when the endpoint is
        // destroyed; each datagram's payload is appended to received in arrival order.
        QObject::connect(endpoint.get(), &UdpEndpoint::datagramsReceived, endpoint.get(),
                         [this](DatagramBatch batch) {
                             for (const ReceivedDatagram &datagram : batch)
                                 received.append(datagram.data.toByteArray());
                         });
        return true;
    }

    bool send(QByteArrayView mac, const QByteArray &text)
    {
        // Frames the text with the MAC, where an empty MAC is used for a search; true only if the
        // send reported a value.
        return endpoint->sendDatagram(buildDeviceFrame(mac, text)).hasValue();
    }

    // Searches and waits for `expected` datagrams, and a moment longer for any surplus.
    QList<QByteArray> search(qsizetype expected)
    {
        // Cleared first, so replies left over from an earlier exchange are not counted.
        received.clear();
        if (!send({}, searchRequestText()))
            return {};
        // Waits up to 10 s; a timeout only warns, and the caller's size comparison then fails with
        // the actual count.
        if (!QTest::qWaitFor([&] { return received.size() >= expected; }, 10000))
            qWarning("%lld of %lld datagrams came", qlonglong(received.size()), qlonglong(expected));
        // The extra 100 ms lets any surplus datagrams arrive, so callers that compare sizes catch
        // too many replies as well as too few.
        QTest::qWait(100);
        return received;
    }

    // The rows of a search, by MAC text; a datagram that is no reply leaves a hole.
    QMap<QByteArray, DeviceRowCells> searchRows(qsizetype expected)
    {
        QMap<QByteArray, DeviceRowCells> rows;
        for (const QByteArray &datagram : search(expected)) {
            const auto cells = readDeviceRow(datagram);
            // Rows are keyed by MAC text, so repeated replies from one MAC overwrite each other
            // and QMap orders keys by text, not by arrival; anything that is no reply appears
            // under the key "not a reply" and breaks a key comparison.
            rows.insert(cells ? (*cells)[MacTextColumn] : QByteArray("not a reply"),
                        cells.value_or(DeviceRowCells{}));
        }
        return rows;
    }

    // The simulator's log line for a received datagram begins with the sender's address and port;
    // this builds that prefix from the endpoint's local port.
    QString logLine(const QString &outcome)
    {
        return QStringLiteral("recv 127.0.0.1:%1 ").arg(endpoint->localPort()) + outcome;
    }

    DevsimProcess simulator;
    std::unique_ptr<UdpEndpoint> endpoint;
    QList<QByteArray> received;
};

} // namespace

// Each test starts its own simulator through Conversation and checks both the replies that come
// back and the lines the simulator logs.
class TestDevsim final : public QObject
{
    Q_OBJECT

private slots:
    // Two configured devices plus one generated one make three replies; the generated device is
    // numbered after the configured ones, as its MAC and name show.
    void searchListsTheConfiguredDevices()
    {
        Conversation talk;
        QVERIFY(talk.start({u"--device"_s, DeviceA, u"--device"_s, DeviceB, u"--generate"_s, u"1"_s}));

        const auto rows = talk.searchRows(3);
        QCOMPARE(rows.keys(),
                 QList<QByteArray>({"00-1A-2B-3C-4D-5E", "00-1A-2B-3C-4D-5F", "02-00-00-00-00-03"}));
        const DeviceRowCells &a = rows["00-1A-2B-3C-4D-5E"];
        QCOMPARE(a[NameColumn], gbk(u"一号梯"));
        QCOMPARE(a[IpColumn], QByteArray("192.168.1.80"));
        QCOMPARE(a[MaskColumn], QByteArray("255.255.255.0"));
        QCOMPARE(a[GatewayColumn], QByteArray("192.168.1.1"));
        QCOMPARE(a[DhcpColumn], gbk(u"关闭"));
        QCOMPARE(a[ModelColumn], QByteArray("KRM-PWX"));
        QCOMPARE(a[MacBytesColumn], MacA);
        const DeviceRowCells &b = rows["00-1A-2B-3C-4D-5F"];
        QCOMPARE(b[NameColumn], gbk(u"二号梯"));
        QCOMPARE(b[MaskColumn], QByteArray("255.255.0.0"));
        QCOMPARE(b[DhcpColumn], gbk(u"开启"));
        QCOMPARE(b[ModelColumn], QByteArray("KRM-S"));
        QCOMPARE(rows["02-00-00-00-00-03"][NameColumn], gbk(u"3号梯"));

        // takeLine returns an empty string when the line is not in the log; on failure the whole
        // log is printed. The search request is logged with an all-zero MAC.
        QVERIFY2(!talk.simulator
                      .takeLine(talk.logLine(
                          u"35 bytes mac=00-00-00-00-00-00 cmd=\" **Searchnode\" -> answered 3 devices"_s))
                      .isEmpty(),
                 qPrintable(talk.simulator.log()));
    }

    // A request to an unknown MAC must be ignored; one to MacA changes A alone, and A's model
    // survives because the settings carry no model.
    void setParametersChangesOnlyThatDevice()
    {
        Conversation talk;
        QVERIFY(talk.start({u"--device"_s, DeviceA, u"--device"_s, DeviceB}));
        // The trailing true sets DHCP, which later shows as the DHCP-on text in A's row.
        const NetworkSettings settings{u"三楼"_s, u"172.16.5.5"_s, u"255.255.0.0"_s, u"172.16.0.1"_s, true};

        QVERIFY(talk.send(QByteArray::fromHex("001A2B3C4D99"), setParametersText(settings)));
        QVERIFY(!talk.simulator.takeLine(u"mac=00-1A-2B-3C-4D-99 cmd=\"SetDevInfo\" -> ignored"_s).isEmpty());
        QVERIFY(talk.send(MacA, setParametersText(settings)));
        QVERIFY(!talk.simulator.takeLine(u"cmd=\"SetDevInfo\" -> applied to 00-1A-2B-3C-4D-5E"_s).isEmpty());

        const auto rows = talk.searchRows(2);
        QCOMPARE(rows.size(), 2);
        const DeviceRowCells &a = rows["00-1A-2B-3C-4D-5E"];
        QCOMPARE(a[NameColumn], gbk(u"三楼"));
        QCOMPARE(a[IpColumn], QByteArray("172.16.5.5"));
        QCOMPARE(a[MaskColumn], QByteArray("255.255.0.0"));
        QCOMPARE(a[GatewayColumn], QByteArray("172.16.0.1"));
        QCOMPARE(a[DhcpColumn], gbk(u"开启"));
        QCOMPARE(a[ModelColumn], QByteArray("KRM-PWX"));
        const DeviceRowCells &b = rows["00-1A-2B-3C-4D-5F"];
        QCOMPARE(b[NameColumn], gbk(u"二号梯"));
        QCOMPARE(b[IpColumn], QByteArray("10.20.30.40"));
    }

    void restartSilencesOnlyThatDevice()
    {
        constexpr int SilenceMs = 2000;
        Conversation talk;
        QVERIFY(talk.start({u"--device"_s, DeviceA, u"--device"_s, DeviceB, u"--restart-silence"_s,
                            QString::number(SilenceMs)}));

        QVERIFY(talk.send(MacA, restartRequestText()));
        QVERIFY(!talk.simulator.takeLine(u"cmd=\" ReStart\" -> restarting 00-1A-2B-3C-4D-5E for 2000 ms"_s)
                     .isEmpty());
        // During the silence only B answers, and the log counts one device.
        QCOMPARE(talk.searchRows(1).keys(), QList<QByteArray>{"00-1A-2B-3C-4D-5F"});
        QVERIFY(!talk.simulator.takeLine(u"-> answered 1 device"_s).isEmpty());
        // A restarting display hears nothing, not even a request for itself.
        QVERIFY(talk.send(MacA, restartRequestText()));
        QVERIFY(!talk.simulator.takeLine(u"mac=00-1A-2B-3C-4D-5E cmd=\" ReStart\" -> ignored"_s).isEmpty());

        // Waits the full silence after the restart plus one search, so A is answering again when
        // the second search runs.
        QTest::qWait(SilenceMs);
        QCOMPARE(talk.searchRows(2).size(), 2);
    }

    // Every quirk real displays show is still read as a reply.
    void quirksAreReadAsReplies_data()
    {
        // quirks is passed to --quirks; inDatagram must occur in the raw reply to prove the quirk
        // was applied; gateway is the expected cell, which is empty when members are missing.
        QTest::addColumn<QString>("quirks");
        QTest::addColumn<QByteArray>("inDatagram");
        QTest::addColumn<QByteArray>("gateway");

        const QByteArray gateway("192.168.1.1");
        QTest::newRow("lower-case command") << u"lowercase"_s << QByteArray(R"("CMD":"research")") << gateway;
        QTest::newRow("\\u escapes") << u"escapes"_s << QByteArray(R"("DevName":"\u4e00\u53f7\u68af")")
                                     << gateway;
        // The explicit length 8 keeps the embedded zero bytes, which a C-string constructor would
        // cut off.
        QTest::newRow("trailing bytes") << u"trailing"_s << QByteArray("}}\r\n\0\0\0\0", 8) << gateway;
        QTest::newRow("second value") << u"second-value"_s << QByteArray(R"("DevIP":"0.0.0.0")") << gateway;
        QTest::newRow("number for a string") << u"numbers"_s << QByteArray(R"("DHCP":1)") << gateway;
        QTest::newRow("missing members") << u"missing"_s << QByteArray(R"("DHCP":"1")") << QByteArray();
        QTest::newRow("all at once") << u"lowercase,escapes,trailing,second-value,numbers,missing"_s
                                     << QByteArray(R"("CMD":"research")") << QByteArray();
    }

    void quirksAreReadAsReplies()
    {
        QFETCH(QString, quirks);
        QFETCH(QByteArray, inDatagram);
        QFETCH(QByteArray, gateway);
        Conversation talk;
        // Appending dhcp=1 to DeviceA's spec is expected to turn DHCP on, as the DhcpColumn check
        // below requires.
        QVERIFY(talk.start({u"--device"_s, DeviceA + u",dhcp=1"_s, u"--quirks"_s, quirks}));

        const QList<QByteArray> replies = talk.search(1);
        QCOMPARE(replies.size(), 1);
        // The raw check proves the quirk is present; the readDeviceRow checks prove the reply is
        // still read correctly despite it.
        QVERIFY2(replies[0].contains(inDatagram), replies[0].constData());
        const auto cells = readDeviceRow(replies[0]);
        QVERIFY(cells);
        QCOMPARE((*cells)[MacBytesColumn], MacA);
        QCOMPARE((*cells)[NameColumn], gbk(u"一号梯"));
        QCOMPARE((*cells)[IpColumn], QByteArray("192.168.1.80"));
        QCOMPARE((*cells)[DhcpColumn], gbk(u"开启"));
        QCOMPARE((*cells)[GatewayColumn], gateway);
    }

    // What is no request for these displays is logged and changes nothing.
    void otherDatagramsAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QString>("logged");
        // Bytes without a frame are logged with whatever MAC the simulator reads from them and
        // cmd=none.
        QTest::newRow("no frame") << QByteArray("not a frame!")
                                  << u"12 bytes mac=74-20-61-20-66-72 cmd=none -> ignored"_s;
        QTest::newRow("another display's reply")
            << buildDeviceFrame(MacB, R"({"CMD":"ReSearch","DevInfo":{}})")
            << u"41 bytes mac=00-1A-2B-3C-4D-5F cmd=\"ReSearch\" -> ignored"_s;
        // Control characters in a command are logged as escapes, so each log entry stays on one
        // line.
        QTest::newRow("command with a line break")
            << buildDeviceFrame(MacA, "{\"CMD\":\"a\\r\\nb\"}")
            << u"26 bytes mac=00-1A-2B-3C-4D-5E cmd=\"a\\u000D\\u000Ab\" -> ignored"_s;
    }

    void otherDatagramsAreIgnored()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(QString, logged);
        Conversation talk;
        QVERIFY(talk.start({u"--device"_s, DeviceA}));
        // Sends the bytes as they are, without buildDeviceFrame, so malformed frames reach the
        // simulator.
        QVERIFY(talk.endpoint->sendDatagram(datagram));
        QVERIFY2(!talk.simulator.takeLine(talk.logLine(logged)).isEmpty(), qPrintable(talk.simulator.log()));
        // An ignored datagram must draw no reply.
        QVERIFY(talk.received.isEmpty());
    }

    // Benchmarks need thousands of replies in one burst, each one delivered.
    void burstsAnswerEveryDeviceRepeatedly_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::newRow("as fast as possible") << u"0"_s;
        QTest::newRow("paced") << u"20000"_s;
    }

    // 500 generated devices answering 4 times each must yield exactly 2000 replies, whether sent
    // unpaced (rate 0) or paced.
    void burstsAnswerEveryDeviceRepeatedly()
    {
        QFETCH(QString, rate);
        constexpr int Devices = 500;
        constexpr int Repeats = 4;
        Conversation talk;
        QVERIFY(talk.start({u"--generate"_s, QString::number(Devices), u"--repeat"_s,
                            QString::number(Repeats), u"--rate"_s, rate}));

        const QList<QByteArray> replies = talk.search(Devices * Repeats);
        // An exact count, so both lost and surplus replies fail the test.
        QCOMPARE(replies.size(), Devices * Repeats);
        QMap<QByteArray, int> perMac;
        for (const QByteArray &reply : replies) {
            const auto cells = readDeviceRow(reply);
            QVERIFY(cells);
            ++perMac[(*cells)[MacTextColumn]];
        }
        QCOMPARE(perMac.size(), Devices);
        // Every MAC appears exactly Repeats times, so no device lost a reply while another gained
        // one.
        for (int count : std::as_const(perMac))
            QCOMPARE(count, Repeats);
        QVERIFY(!talk.simulator.takeLine(u"-> answered 500 devices, 2000 replies"_s).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDevsim)
#include "test_devsim.moc"
