// Byte-exact checks of the frames and request texts the displays rely on.
#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelink/messages.h"

#include <QJsonDocument>
#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

class TestDeviceFrame final : public QObject
{
    Q_OBJECT

private slots:
    void searchFrameIsTheKnown35Bytes()
    {
        const QByteArray frame = buildDeviceFrame({}, searchRequestText());
        QCOMPARE(frame.toHex(' '),
                 QByteArray("55 aa 00 00 00 00 00 00 00 19 7b 22 43 4d 44 22 3a 22 20 2a 2a 53 65 61 72 63 "
                            "68 6e 6f 64 65 22 7d 0d 0a"));
    }

    void restartFrameCarriesTheMac()
    {
        const QByteArray mac = QByteArray::fromHex("001A2B3C4D5E");
        const QByteArray frame = buildDeviceFrame(mac, restartRequestText());
        QCOMPARE(frame.size(), 30);
        QCOMPARE(frame.first(10).toHex(' '), QByteArray("55 aa 00 1a 2b 3c 4d 5e 00 14"));
        QCOMPARE(frame.sliced(10), QByteArray("{\"CMD\":\" ReStart\"}\r\n"));
    }

    void setParametersExampleIs172Bytes()
    {
        const QByteArray text =
            setParametersText({u"ABC"_s, u"192.168.1.80"_s, u"255.255.255.0"_s, u"192.168.1.1"_s, false});
        QCOMPARE(text.size(), 172);
        QCOMPARE(text, QByteArray("{\r\n"
                                  "\"CMD\":\"SetDevInfo\",\r\n"
                                  "\"DevInfo\":\r\n"
                                  "{\r\n"
                                  "\"DevName\":\"ABC\",\r\n"
                                  "\"DevIP\":\"192.168.1.80\",\r\n"
                                  "\"DevMGW\":\"255.255.255.0\",\r\n"
                                  "\"GATE\":\"192.168.1.1\",\r\n"
                                  "\"DHCP\":\"0\",\r\n"
                                  "\"DevType\":\"KRM-PWX\"\r\n"
                                  "}\r\n"
                                  "}\r\n"));
        const QByteArray frame = buildDeviceFrame(QByteArray(6, '\x01'), text);
        QCOMPARE(frame.mid(8, 2).toHex(' '), QByteArray("00 ac"));
    }

    void longNameUsesTheHighLengthByte()
    {
        const QString name(150, QChar(0x6C49)); // 150 × "汉", 300 bytes in code page 936
        const QByteArray text = setParametersText({name, u"1.2.3.4"_s, u"255.0.0.0"_s, u"1.2.3.1"_s, true});
        QCOMPARE(text.size(), 133 + 300 + 7 + 9 + 7);
        const QByteArray frame = buildDeviceFrame(QByteArray(6, '\x01'), text);
        QCOMPARE(quint8(frame[8]), quint8(text.size() / 256));
        QCOMPARE(quint8(frame[9]), quint8(text.size() % 256));
        QVERIFY(frame[8] != '\0');
    }

    void everyRequestLineEndsWithCrLf_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("search") << searchRequestText();
        QTest::newRow("restart") << restartRequestText();
        QTest::newRow("set parameters")
            << setParametersText({u"n"_s, u"1.1.1.1"_s, u"2.2.2.2"_s, u"3.3.3.3"_s, true});
    }

    void everyRequestLineEndsWithCrLf()
    {
        QFETCH(QByteArray, text);
        QVERIFY(text.endsWith("\r\n"));
        QVERIFY(!text.contains('\0'));
        QCOMPARE(text.count("\r\n"), text.count('\n'));
        QCOMPARE(text.count("\r\n"), text.count('\r'));
    }

    void settingValuesAreEscaped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("quotation mark") << u"A\"B"_s << QByteArray(R"("DevName":"A\"B",)") << u"A\"B"_s;
        QTest::newRow("backslash") << u"A\\B"_s << QByteArray(R"("DevName":"A\\B",)") << u"A\\B"_s;
        QTest::newRow("CR LF as the display reported it")
            << u"A\r\nB"_s << QByteArray(R"("DevName":"A\u000D\u000AB",)") << u"A\r\nB"_s;
        QTest::newRow("other controls")
            << u"\x01\x1f\x7f"_s << QByteArray("\"DevName\":\"\\u0001\\u001F\x7f\",") << u"\x01\x1f\x7f"_s;
        QTest::newRow("Chinese stays code page 936")
            << u"一号梯"_s << QByteArray("\"DevName\":\"") + Cp936::encode(u"一号梯") + "\"," << u"一号梯"_s;
        QTest::newRow("unrepresentable becomes ?") << u"A😀"_s << QByteArray(R"("DevName":"A?",)") << u"A?"_s;
    }

    void settingValuesAreEscaped()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, line);
        QFETCH(QString, readBack);
        const QByteArray text =
            setParametersText({name, u"10.0.0.2"_s, u"255.0.0.0"_s, u"10.0.0.1"_s, false});
        QCOMPARE(text.split('\n').at(4), line + '\r');
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(Cp936::decode(text).toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(document["DevInfo"]["DevName"].toString(), readBack);
    }
};

QTEST_GUILESS_MAIN(TestDeviceFrame)
#include "test_deviceframe.moc"
