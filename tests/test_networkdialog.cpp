// The network settings dialog, opened from the main window for listed displays, and the
// request its "修改" button sends, captured on loopback.
#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "ui/ipaddressedit.h"
#include "ui/ipoctetedit.h"
#include "ui/mainwindow.h"
#include "ui/networksettingsdialog.h"
#include "windowfixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

constexpr Ipv4Address Loopback = Ipv4Address::localHost();
const QByteArray MacA = QByteArray::fromHex("001A2B3C4D5E");
const QByteArray MacB = QByteArray::fromHex("00A0B0C0D0E0");

// A display on DHCP and a fixed one whose name needs escaping on the way back.
const QByteArray ReplyA = buildDeviceFrame(
    MacA,
    Cp936::encode(uR"({"CMD":"ReSearch","DevInfo":{"DevName":"一号梯","DevIP":"192.168.1.80",)"
                  uR"("DevMGW":"255.255.255.0","GATE":"192.168.1.1","DHCP":"1","DevType":"KRM-PWX"}})"));
const QByteArray ReplyB = buildDeviceFrame(
    MacB, "{\"CMD\":\"ReSearch\",\"DevInfo\":{\"DevName\":\"Q\\\"B\\\\S\\r\\nX\",\"DevIP\":\"10.0.0.7\","
          "\"DevMGW\":\"255.0.0.0\",\"GATE\":\"10.0.0.1\",\"DHCP\":\"0\",\"DevType\":\"XK-9\"}}");

} // namespace

class TestNetworkDialog final : public QObject
{
    Q_OBJECT

    WindowFixture m_fixture;
    std::unique_ptr<MainWindow> m_window;

    NetworkSettingsDialog &dialog() { return m_window->networkSettingsDialog(); }
    IpAddressEdit *field(const char *name)
    {
        return dialog().findChild<IpAddressEdit *>(QLatin1String(name));
    }
    QPushButton *modify() { return dialog().findChild<QPushButton *>(u"modifyButton"_s); }

    // Makes a row current the way a click does, selection rule included.
    void chooseRow(int row)
    {
        m_window->deviceTable().setCurrentRow(row);
        m_window->selectCurrentDevice();
    }

    void openFor(int row)
    {
        chooseRow(row);
        m_window->editSelectedDevice();
        QVERIFY(dialog().isVisible());
    }

    QJsonObject sentDevInfo(const QByteArray &frame)
    {
        QJsonParseError error;
        const QJsonDocument document =
            QJsonDocument::fromJson(Cp936::decode(frame.sliced(10)).toUtf8(), &error);
        if (error.error != QJsonParseError::NoError)
            qWarning() << "not JSON:" << error.errorString();
        return document["DevInfo"].toObject();
    }

    static void retype(IpAddressEdit *address, int fieldIndex, const QString &digits)
    {
        IpOctetEdit *edit = address->field(fieldIndex);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, digits);
    }

private slots:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }

    void init()
    {
        m_fixture.boxes.clear();
        m_window = m_fixture.makeWindow();
        m_window->show();
        m_window->search();
        m_window->listReply(ReplyA);
        m_window->listReply(ReplyB);
        m_fixture.forgetRequests();
    }

    void cleanup() { m_window.reset(); }

    void designState()
    {
        QVERIFY(!dialog().isVisible());
        QCOMPARE(dialog().windowTitle(), u"网络参数设置"_s);
        QCOMPARE(field("ipAddressEdit")->ipString(), u"192.168.1.108"_s);
        QCOMPARE(field("ipAddressEdit")->geometry(), QRect(96, 32, 129, 21));
        QCOMPARE(modify()->geometry(), QRect(104, 304, 75, 25));
    }

    void modifyOnAnEmptyRowDoesNothing()
    {
        chooseRow(2);
        m_window->editSelectedDevice();
        QVERIFY(!dialog().isVisible());
    }

    void dhcpDeviceSendsItsListedValues()
    {
        openFor(0);
        QCOMPARE(dialog().findChild<QLabel *>(u"macLabel"_s)->text(), u"00-1A-2B-3C-4D-5E"_s);
        QCOMPARE(dialog().findChild<QLabel *>(u"modelLabel"_s)->text(), u"KRM-PWX"_s);
        for (const char *name : {"ipAddressEdit", "subnetMaskEdit", "gatewayEdit"}) {
            QVERIFY2(!field(name)->isEnabled(), name);
            QCOMPARE(field(name)->color(), QColor(160, 160, 164));
        }
        QCOMPARE(field("subnetMaskEdit")->ipString(), u"255.255.255.0"_s);

        QTest::mouseClick(modify(), Qt::LeftButton);
        const QByteArray frame = m_fixture.nextRequest();
        QCOMPARE(frame.mid(2, 6), MacA);
        const QJsonObject info = sentDevInfo(frame);
        QCOMPARE(info["DevName"].toString(), u"一号梯"_s);
        QCOMPARE(info["DevIP"].toString(), u"192.168.1.80"_s);
        QCOMPARE(info["DevMGW"].toString(), u"255.255.255.0"_s);
        QCOMPARE(info["GATE"].toString(), u"192.168.1.1"_s);
        QCOMPARE(info["DHCP"].toString(), u"1"_s);
        QCOMPARE(info["DevType"].toString(), u"KRM-PWX"_s);
        QVERIFY(!dialog().isVisible());
    }

    // A fixed display: the fields take input, and the name with a quotation mark, a
    // backslash and a line break goes back escaped, byte for byte, as valid JSON.
    void fixedDeviceSendsTheEditedValues()
    {
        openFor(1);
        QVERIFY(field("ipAddressEdit")->isEnabled());
        QCOMPARE(field("ipAddressEdit")->color(), dialog().palette().color(QPalette::Base));
        retype(field("ipAddressEdit"), 3, u"99"_s);
        retype(field("gatewayEdit"), 3, u"254"_s);

        QTest::mouseClick(modify(), Qt::LeftButton);
        const QByteArray frame = m_fixture.nextRequest();
        const QByteArray payload = "{\r\n"
                                   "\"CMD\":\"SetDevInfo\",\r\n"
                                   "\"DevInfo\":\r\n"
                                   "{\r\n"
                                   "\"DevName\":\"Q\\\"B\\\\S\\u000D\\u000AX\",\r\n"
                                   "\"DevIP\":\"10.0.0.99\",\r\n"
                                   "\"DevMGW\":\"255.0.0.0\",\r\n"
                                   "\"GATE\":\"10.0.0.254\",\r\n"
                                   "\"DHCP\":\"0\",\r\n"
                                   "\"DevType\":\"KRM-PWX\"\r\n"
                                   "}\r\n"
                                   "}\r\n";
        QCOMPARE(frame,
                 "\x55\xAA" + MacB + char(payload.size() >> 8) + char(payload.size() & 0xFF) + payload);
        QCOMPARE(sentDevInfo(frame)["DevName"].toString(), u"Q\"B\\S\r\nX"_s);
    }

    // The request names the display selected when "修改" is pressed.
    void selectionAtTheMomentOfSending()
    {
        openFor(0);
        chooseRow(1);
        QTest::mouseClick(modify(), Qt::LeftButton);
        const QByteArray frame = m_fixture.nextRequest();
        QCOMPARE(frame.mid(2, 6), MacB);
        QCOMPARE(sentDevInfo(frame)["DevIP"].toString(), u"192.168.1.80"_s);
    }

    void emptySelectionSendsNothing()
    {
        openFor(0);
        chooseRow(3);
        QVERIFY(m_window->selectedMac().isEmpty());
        QTest::mouseClick(modify(), Qt::LeftButton);
        QCOMPARE(m_fixture.boxes, QStringList{u"plain: 请选择设备"_s});
        QVERIFY(m_fixture.nothingSent());
        QVERIFY(dialog().isVisible());
    }

    void sendFailureLeavesTheDialogOpen()
    {
        QUdpSocket holder; // takes the port the window wants
        QVERIFY(holder.bind(QHostAddress::LocalHost, 0, QUdpSocket::DontShareAddress));
        MainWindow window(
            std::make_unique<UdpEndpoint>(Loopback, holder.localPort(), Loopback, m_fixture.displaysPort()));
        window.listReply(ReplyB);
        window.deviceTable().setCurrentRow(0);
        window.selectCurrentDevice();
        window.editSelectedDevice();
        QTest::mouseClick(window.networkSettingsDialog().findChild<QPushButton *>(u"modifyButton"_s),
                          Qt::LeftButton);
        QCOMPARE(m_fixture.boxes,
                 QStringList{u"critical: Could not bind socket. Address and port are already in use."_s});
        QVERIFY(window.networkSettingsDialog().isVisible());
    }

    void closeBoxHidesWithoutSending()
    {
        openFor(1);
        retype(field("ipAddressEdit"), 3, u"42"_s);
        dialog().close();
        QVERIFY(!dialog().isVisible());
        QVERIFY(m_fixture.nothingSent());
        openFor(0); // refilled from the row now current
        QCOMPARE(field("ipAddressEdit")->ipString(), u"192.168.1.80"_s);
    }

    // With the address fields enabled, Tab runs from "修改" through the subnet mask, the
    // gateway and the address, four octets each, and back.
    void tabOrder()
    {
        openFor(1);
        QVERIFY(QTest::qWaitForWindowActive(&dialog()));
        modify()->setFocus();
        QStringList visited;
        for (int i = 0; i < 13; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            visited.append(qobject_cast<IpOctetEdit *>(focus) ? focus->parentWidget()->objectName()
                                                              : focus->objectName());
        }
        QStringList expected;
        for (const QString &name : {u"subnetMaskEdit"_s, u"gatewayEdit"_s, u"ipAddressEdit"_s})
            expected += QStringList(4, name);
        expected.append(u"modifyButton"_s);
        QCOMPARE(visited, expected);
    }

    void firstFocus_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("focused");
        QTest::newRow("fixed address: the subnet mask") << 1 << u"subnetMaskEdit"_s;
        QTest::newRow("DHCP: the button") << 0 << u"modifyButton"_s;
    }

    void firstFocus()
    {
        QFETCH(int, row);
        QFETCH(QString, focused);
        openFor(row);
        QVERIFY(QTest::qWaitForWindowActive(&dialog()));
        QWidget *focus = dialog().focusWidget();
        QVERIFY(focus);
        if (auto *octet = qobject_cast<IpOctetEdit *>(focus)) {
            QCOMPARE(octet->parentWidget()->objectName(), focused);
            QCOMPARE(octet, field("subnetMaskEdit")->field(0));
        } else {
            QCOMPARE(focus->objectName(), focused);
        }
    }

    void closingTheMainWindowEndsTheProgram()
    {
        openFor(0);
        QTimer::singleShot(0, m_window.get(), &QWidget::close);
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); }); // the dialog kept it running
        QCOMPARE(QCoreApplication::exec(), 0);
    }
};

QTEST_MAIN(TestNetworkDialog)
#include "test_networkdialog.moc"
