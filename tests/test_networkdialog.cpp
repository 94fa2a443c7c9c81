// The network settings dialog, opened from the main window for listed displays, and the
// request its "修改" button sends, captured on loopback.
#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "ipaddress/addresschecks.h"
#include "ui/ipaddressedit.h"
#include "ui/ipoctetedit.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/networksettingsdialog.h"
#include "windowfixture.h"

#include <QFontMetricsF>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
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
    QRadioButton *radio(const char *name) { return dialog().findChild<QRadioButton *>(QLatin1String(name)); }
    QLineEdit *nameEdit() { return dialog().findChild<QLineEdit *>(u"deviceNameEdit"_s); }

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

    // As typed by the user, who may type Chinese, which QTest::keyClicks cannot.
    void typeName(const QString &name)
    {
        nameEdit()->setFocus();
        nameEdit()->selectAll();
        QTest::keyClick(nameEdit(), Qt::Key_Delete);
        nameEdit()->insert(name);
        QVERIFY(nameEdit()->isModified());
    }

    // How many pixels differ between two characters drawn in `face`, each centred in the
    // same box and cut at half grey.
    static int differingPixels(const QFont &face, QChar first, QChar second)
    {
        const auto draw = [&face](QChar character) {
            QImage image(64, 64, QImage::Format_Grayscale8);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(face);
            painter.drawText(image.rect(), Qt::AlignCenter, QString(character));
            return image;
        };
        const QImage a = draw(first);
        const QImage b = draw(second);
        int differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x)
                differing += (qGray(a.pixel(x, y)) < 128) != (qGray(b.pixel(x, y)) < 128);
        }
        return differing;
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

    void cleanup()
    {
        m_window.reset();
        WindowFixture::clearSettings();
    }

    void designState()
    {
        QVERIFY(!dialog().isVisible());
        QCOMPARE(dialog().windowTitle(), u"网络参数设置"_s);
        QCOMPARE(field("ipAddressEdit")->ipString(), u"192.168.1.108"_s);
        QCOMPARE(field("ipAddressEdit")->geometry(), QRect(96, 96, 129, 21));
        QCOMPARE(modify()->geometry(), QRect(104, 368, 75, 25));
        QCOMPARE(radio("dhcpRadio")->text(), u"自动获取"_s);
        QCOMPARE(radio("staticAddressRadio")->text(), u"使用以下IP地址"_s);
    }

    // Every character of a MAC takes the same width, so the hyphens of one display's MAC
    // line up under the next one's, and a 0 is drawn unlike an O. CTest runs this also with
    // common monospace faces hidden from fontconfig.
    void macAddressFace()
    {
        const QFont face = dialog().findChild<QLabel *>(u"macLabel"_s)->font();
        const QFontMetricsF metrics(face);
        for (const QChar character : u"0123456789ABCDEF-"_s)
            QCOMPARE(metrics.horizontalAdvance(character), metrics.horizontalAdvance(u'0'));
        // More than a stray edge pixel apart.
        QVERIFY(differingPixels(face, u'0', u'O') >= 4);
    }

    void modifyOnAnEmptyRowDoesNothing()
    {
        chooseRow(2);
        m_window->editSelectedDevice();
        QVERIFY(!dialog().isVisible());
    }

    // The address mode is shown as two choices; the fields take input only for a fixed
    // address, and the request carries the mode chosen. A display on DHCP left on DHCP
    // under its own name has nothing to send.
    void addressModeChoice_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("chosen");   // the radio button clicked, or none
        QTest::addColumn<QString>("name");     // typed into the name field, or none
        QTest::addColumn<QString>("ip");       // typed into the address field, or none
        QTest::addColumn<QString>("sentDhcp"); // empty: nothing sent
        QTest::addColumn<QString>("sentIp");
        QTest::newRow("DHCP display unchanged")
            << 0 << QString() << QString() << QString() << QString() << QString();
        QTest::newRow("DHCP display renamed")
            << 0 << QString() << u"二号梯"_s << QString() << u"1"_s << u"192.168.1.80"_s;
        QTest::newRow("DHCP display given a fixed address")
            << 0 << u"staticAddressRadio"_s << QString() << u"192.168.1.99"_s << u"0"_s << u"192.168.1.99"_s;
        QTest::newRow("fixed display switched to DHCP")
            << 1 << u"dhcpRadio"_s << QString() << QString() << u"1"_s << u"10.0.0.7"_s;
        QTest::newRow("fixed display, DHCP chosen and left")
            << 1 << u"dhcpRadio"_s << QString() << QString() << u"1"_s << u"10.0.0.7"_s;
    }

    void addressModeChoice()
    {
        QFETCH(int, row);
        QFETCH(QString, chosen);
        QFETCH(QString, name);
        QFETCH(QString, ip);
        QFETCH(QString, sentDhcp);
        QFETCH(QString, sentIp);
        openFor(row);
        const bool listedDhcp = row == 0;
        QCOMPARE(radio("dhcpRadio")->isChecked(), listedDhcp);
        QCOMPARE(radio("staticAddressRadio")->isChecked(), !listedDhcp);
        QCOMPARE(field("ipAddressEdit")->isEnabled(), !listedDhcp);
        QCOMPARE(field("subnetMaskEdit")->color(),
                 listedDhcp ? QColor(160, 160, 164) : dialog().palette().color(QPalette::Base));
        if (!chosen.isEmpty()) {
            QRadioButton *choice = radio(chosen.toLatin1().constData());
            QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
            QVERIFY(choice->isChecked());
            const bool fixed = chosen == u"staticAddressRadio";
            for (const char *fieldName : {"ipAddressEdit", "subnetMaskEdit", "gatewayEdit"})
                QCOMPARE(field(fieldName)->isEnabled(), fixed);
        }
        if (!name.isEmpty())
            typeName(name);
        if (!ip.isEmpty())
            retype(field("ipAddressEdit"), 3, ip.section(u'.', 3));

        QTest::mouseClick(modify(), Qt::LeftButton);
        if (sentDhcp.isEmpty()) {
            QVERIFY(m_fixture.nothingSent());
            QCOMPARE(m_fixture.boxes,
                     QStringList{u"plain: 没有可发送的修改：显示器已是自动获取IP地址，名称也未改。"_s});
            return;
        }
        const QByteArray frame = m_fixture.nextRequest();
        QCOMPARE(frame.mid(2, 6), row == 0 ? MacA : MacB);
        const QJsonObject info = sentDevInfo(frame);
        QCOMPARE(info["DHCP"].toString(), sentDhcp);
        QCOMPARE(info["DevIP"].toString(), sentIp);
        QCOMPARE(info["DevName"].toString(),
                 name.isEmpty() ? (row == 0 ? u"一号梯"_s : u"Q\"B\\S\r\nX"_s) : name);
        QVERIFY(m_fixture.boxes.isEmpty());
        QVERIFY(!dialog().isVisible());
        const QString shownName = row == 0 ? u"一号梯"_s : u"Q\"B\\S X"_s;
        QCOMPARE(m_window->findChild<QLabel *>(u"lastCommandPanel"_s)->text(),
                 u"已向 %1（%2） 发送网络参数"_s.arg(shownName, row == 0 ? u"00-1A-2B-3C-4D-5E"_s
                                                                         : u"00-A0-B0-C0-D0-E0"_s));
    }

    // The name is shown and can be changed; what a display cannot store is refused, and a
    // name longer than it keeps is asked about first.
    void nameChange_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("box"); // empty: none
        QTest::addColumn<bool>("sent");
        QTest::newRow("new name") << u"三号梯 B座"_s << false << QString() << true;
        QTest::newRow("emptied") << QString() << false << QString() << true;
        QTest::newRow("not in code page 936")
            << u"梯🛗"_s << false << u"plain: 设备名称中有显示器无法保存的字符，请修改名称。"_s << false;
        const QString longName(33, u'梯');
        const QString question =
            u"question: 设备名称有 66 字节，超过显示器保存的 64 字节，可能被截断。\n\n仍要修改吗？"_s;
        QTest::newRow("longer than 64 bytes, No") << longName << false << question << false;
        QTest::newRow("longer than 64 bytes, Yes") << longName << true << question << true;
    }

    void nameChange()
    {
        QFETCH(QString, name);
        QFETCH(bool, yes);
        QFETCH(QString, box);
        QFETCH(bool, sent);
        openFor(1);
        QCOMPARE(nameEdit()->text(), u"Q\"B\\S\r\nX"_s);
        typeName(name);
        MessageBox::setTestQuestionAnswer(yes);
        QTest::mouseClick(modify(), Qt::LeftButton);
        MessageBox::setTestQuestionAnswer(false);
        QCOMPARE(m_fixture.boxes, box.isEmpty() ? QStringList() : QStringList{box});
        if (!sent) {
            QVERIFY(m_fixture.nothingSent());
            QVERIFY(dialog().isVisible());
            return;
        }
        const QByteArray frame = m_fixture.nextRequest();
        QCOMPARE(sentDevInfo(frame)["DevName"].toString(), name);
        QCOMPARE(sentDevInfo(frame)["DHCP"].toString(), u"0"_s);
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

    // The request goes to the display the dialog shows, whatever is chosen in the table
    // meanwhile: another display, or a row without one.
    void sendsToTheDisplayItShows_data()
    {
        QTest::addColumn<int>("chosenMeanwhile");
        QTest::newRow("another display") << 0;
        QTest::newRow("an empty row") << 3;
    }

    void sendsToTheDisplayItShows()
    {
        QFETCH(int, chosenMeanwhile);
        openFor(1);
        field("ipAddressEdit")->setIpString(u"10.0.0.70"_s);
        chooseRow(chosenMeanwhile);
        QTest::mouseClick(modify(), Qt::LeftButton);
        const QByteArray frame = m_fixture.nextRequest();
        QCOMPARE(frame.mid(2, 6), MacB);
        QCOMPARE(sentDevInfo(frame)["DevIP"].toString(), u"10.0.0.70"_s);
        QVERIFY(m_fixture.boxes.isEmpty());
        QVERIFY(!dialog().isVisible());
    }

    // A row whose address cell is no dotted address leaves that field empty, never holding
    // the display shown before's value; "修改" then sends nothing and says which field to
    // complete. Once it is typed in, the request goes out.
    void unreadableAddressLeavesItsFieldEmpty_data()
    {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QByteArray>("value"); // empty: the member is missing
        QTest::addColumn<QString>("emptyField");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("typed"); // what the user then types into the field
        QTest::newRow("no DevIP") << QByteArray("DevIP") << QByteArray() << u"ipAddressEdit"_s
                                  << u"plain: 请填写完整的IP地址。"_s << u"10.0.0.9"_s;
        QTest::newRow("DevIP of three parts")
            << QByteArray("DevIP") << QByteArray("10.0.9") << u"ipAddressEdit"_s
            << u"plain: 请填写完整的IP地址。"_s << u"10.0.0.9"_s;
        QTest::newRow("DevMGW not an address")
            << QByteArray("DevMGW") << QByteArray("/24") << u"subnetMaskEdit"_s
            << u"plain: 请填写完整的子网掩码。"_s << u"255.0.0.0"_s;
        QTest::newRow("GATE with an octet over 255")
            << QByteArray("GATE") << QByteArray("10.0.0.256") << u"gatewayEdit"_s
            << u"plain: 请填写完整的网关。"_s << u"10.0.0.1"_s;
    }

    void unreadableAddressLeavesItsFieldEmpty()
    {
        QFETCH(QByteArray, member);
        QFETCH(QByteArray, value);
        QFETCH(QString, emptyField);
        QFETCH(QString, request);
        QFETCH(QString, typed);
        QByteArrayList members{R"("DevName":"C")", R"("DevIP":"10.0.0.9")", R"("DevMGW":"255.0.0.0")",
                               R"("GATE":"10.0.0.1")", R"("DHCP":"0")"};
        for (QByteArray &text : members) {
            if (text.startsWith('"' + member + '"'))
                text = value.isEmpty() ? QByteArray(R"("Other":"")") : '"' + member + R"(":")" + value + '"';
        }
        const QByteArray macC = QByteArray::fromHex("00A0B0C0D0EC");
        m_window->listReply(
            buildDeviceFrame(macC, R"({"CMD":"ReSearch","DevInfo":{)" + members.join(',') + "}}"));
        openFor(1); // a display with every address
        openFor(2);

        const QByteArray nameOfField = emptyField.toLatin1();
        QVERIFY(!field(nameOfField.constData())->isComplete());
        for (int i = 0; i < IpAddressEdit::FieldCount; ++i)
            QVERIFY(field(nameOfField.constData())->field(i)->text().isEmpty());
        QTest::mouseClick(modify(), Qt::LeftButton);
        QCOMPARE(m_fixture.boxes, QStringList{request});
        QVERIFY(m_fixture.nothingSent());
        QVERIFY(dialog().isVisible());

        const QStringList typedOctets = typed.split(u'.');
        for (int i = 0; i < IpAddressEdit::FieldCount; ++i)
            retype(field(nameOfField.constData()), i, typedOctets[i]);
        QTest::mouseClick(modify(), Qt::LeftButton);
        const QByteArray frame = m_fixture.nextRequest();
        QCOMPARE(frame.mid(2, 6), macC);
        QVERIFY(!dialog().isVisible());
    }

    // Each thing that speaks against new settings is asked about before anything goes out:
    // No sends nothing and leaves the dialog open, Yes sends.
    void warningsBeforeSending_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("gateway");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("yes");
        const QString taken = u"IP地址10.0.0.8已被四号梯（00-A0-B0-C0-D0-E4）使用。"_s;
        for (const bool yes : {false, true}) {
            const char *answer = yes ? "Yes" : "No";
            QTest::addRow("address of another listed display, %s", answer)
                << u"10.0.0.8"_s << u"255.0.0.0"_s << u"10.0.0.1"_s << taken << yes;
            QTest::addRow("network address, %s", answer)
                << u"10.0.0.0"_s << u"255.0.0.0"_s << u"10.0.0.1"_s
                << addressProblemText(AddressProblem::NotUsableHost) << yes;
            QTest::addRow("broadcast address, %s", answer)
                << u"10.255.255.255"_s << u"255.0.0.0"_s << u"10.0.0.1"_s
                << addressProblemText(AddressProblem::NotUsableHost) << yes;
            QTest::addRow("multicast, %s", answer)
                << u"224.0.0.7"_s << u"255.0.0.0"_s << u"0.0.0.0"_s
                << addressProblemText(AddressProblem::ReservedAddress) << yes;
            QTest::addRow("mask with a hole, %s", answer)
                << u"10.0.0.7"_s << u"255.0.255.0"_s << u"0.0.0.0"_s
                << addressProblemText(AddressProblem::MaskNotContiguous) << yes;
            QTest::addRow("gateway outside the subnet, %s", answer)
                << u"10.0.0.7"_s << u"255.0.0.0"_s << u"192.168.1.1"_s
                << addressProblemText(AddressProblem::GatewayOutsideSubnet) << yes;
            QTest::addRow("gateway is the address, %s", answer)
                << u"10.0.0.7"_s << u"255.0.0.0"_s << u"10.0.0.7"_s
                << addressProblemText(AddressProblem::GatewayIsAddress) << yes;
        }
    }

    void warningsBeforeSending()
    {
        QFETCH(QString, ip);
        QFETCH(QString, mask);
        QFETCH(QString, gateway);
        QFETCH(QString, warning);
        QFETCH(bool, yes);
        m_window->listReply(buildDeviceFrame(
            QByteArray::fromHex("00A0B0C0D0E4"),
            Cp936::encode(uR"({"CMD":"ReSearch","DevInfo":{"DevName":"四号梯","DevIP":"10.0.0.8",)"
                          uR"("DevMGW":"255.0.0.0","GATE":"10.0.0.1","DHCP":"0"}})")));
        openFor(1);
        field("ipAddressEdit")->setIpString(ip);
        field("subnetMaskEdit")->setIpString(mask);
        field("gatewayEdit")->setIpString(gateway);
        MessageBox::setTestQuestionAnswer(yes);
        QTest::mouseClick(modify(), Qt::LeftButton);
        MessageBox::setTestQuestionAnswer(false);

        QCOMPARE(m_fixture.boxes, QStringList{u"question: %1\n\n仍要修改吗？"_s.arg(warning)});
        if (!yes) {
            QVERIFY(m_fixture.nothingSent());
            QVERIFY(dialog().isVisible());
            return;
        }
        const QByteArray frame = m_fixture.nextRequest();
        QCOMPARE(frame.mid(2, 6), MacB);
        QCOMPARE(sentDevInfo(frame)["DevIP"].toString(), ip);
        QVERIFY(!dialog().isVisible());
    }

    // Settings with nothing against them go out without a question.
    void noQuestionForSoundSettings()
    {
        openFor(1);
        field("ipAddressEdit")->setIpString(u"10.0.0.50"_s);
        QTest::mouseClick(modify(), Qt::LeftButton);
        QVERIFY(!m_fixture.nextRequest().isEmpty());
        QVERIFY(m_fixture.boxes.isEmpty());
    }

    // Enter in an address field presses "修改"; Escape hides the dialog and sends nothing.
    void keyboard()
    {
        openFor(1);
        QVERIFY(QTest::qWaitForWindowActive(&dialog()));
        QTest::keyClick(field("gatewayEdit")->field(2), Qt::Key_Escape);
        QVERIFY(!dialog().isVisible());
        QVERIFY(m_fixture.nothingSent());

        openFor(1);
        QVERIFY(QTest::qWaitForWindowActive(&dialog()));
        field("gatewayEdit")->setIpString(u"10.0.0.254"_s);
        IpOctetEdit *octet = field("gatewayEdit")->field(3);
        octet->setFocus();
        QTest::keyClick(octet, Qt::Key_Return);
        QCOMPARE(m_fixture.nextRequest().mid(2, 6), MacB);
        QVERIFY(!dialog().isVisible());
    }

    // The dialog is a window of its own that belongs to the main window: it stays above
    // it, the main window stays usable, and closing it does not end the program.
    void belongsToTheMainWindow()
    {
        QCOMPARE(dialog().parentWidget(), m_window.get());
        QVERIFY(dialog().isWindow());
        QCOMPARE(dialog().windowType(), Qt::Dialog);
        QVERIFY(!dialog().isModal());
        QVERIFY(!dialog().testAttribute(Qt::WA_QuitOnClose));
        openFor(0);
        QVERIFY(dialog().isVisible() && m_window->isEnabled());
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

    // With the address fields enabled, Tab runs down the dialog as it stands: from "修改" to
    // the name, the address mode, the address, the subnet mask and the gateway, four octets
    // each, and back to "修改".
    void tabOrder()
    {
        openFor(1);
        QVERIFY(QTest::qWaitForWindowActive(&dialog()));
        modify()->setFocus();
        QStringList visited;
        for (int i = 0; i < 15; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            visited.append(qobject_cast<IpOctetEdit *>(focus) ? focus->parentWidget()->objectName()
                                                              : focus->objectName());
        }
        // The two address modes are one stop; the arrow keys move between them.
        QStringList expected{u"deviceNameEdit"_s, u"dhcpRadio"_s};
        for (const QString &name : {u"ipAddressEdit"_s, u"subnetMaskEdit"_s, u"gatewayEdit"_s})
            expected += QStringList(4, name);
        expected += u"modifyButton"_s;
        QCOMPARE(visited, expected);
    }

    void firstFocus_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("focused");
        QTest::newRow("fixed address: the address") << 1 << u"ipAddressEdit"_s;
        QTest::newRow("DHCP: the address mode") << 0 << u"dhcpRadio"_s;
    }

    // Every opening, also of a dialog still shown, starts at the same control, wherever the
    // focus was left.
    void firstFocus()
    {
        QFETCH(int, row);
        QFETCH(QString, focused);
        for (const QString &opening : {u"first"_s, u"after closing"_s, u"while shown"_s}) {
            if (opening == u"after closing")
                dialog().close();
            openFor(row);
            QVERIFY(QTest::qWaitForWindowActive(&dialog()));
            QWidget *focus = dialog().focusWidget();
            QVERIFY2(focus, qPrintable(opening));
            if (auto *octet = qobject_cast<IpOctetEdit *>(focus))
                QCOMPARE(octet, field(qPrintable(focused))->field(0));
            else
                QCOMPARE(focus->objectName(), focused);
            nameEdit()->setFocus();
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
