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
    // The search as broadcast, the known 35 bytes, and a restart, which carries its display's MAC.
    void requestFrames_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("text");
        // The header is 55 aa, six MAC bytes (all zero for the broadcast search) and the text
        // length big-endian. The search text is 25 bytes, 0x19, so the frame is 10 + 25 = 35
        // bytes.
        QTest::newRow("search") << searchRequestFrame() << QByteArray("55 aa 00 00 00 00 00 00 00 19")
                                << QByteArray("{\"CMD\":\" **Searchnode\"}\r\n");
        QTest::newRow("restart") << buildDeviceFrame(QByteArray::fromHex("001A2B3C4D5E"),
                                                     restartRequestText())
                                 << QByteArray("55 aa 00 1a 2b 3c 4d 5e 00 14")
                                 << QByteArray("{\"CMD\":\" ReStart\"}\r\n");
    }

    void requestFrames()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, text);
        // The header is compared as spaced hex. The rest of the frame must be the request text
        // unchanged.
        QCOMPARE(frame.first(DeviceFrame::HeaderSize).toHex(' '), header);
        QCOMPARE(frame.sliced(DeviceFrame::HeaderSize), text);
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
        // Bytes 8 and 9 hold the length big-endian: 172 is 0x00ac.
        QCOMPARE(frame.mid(8, 2).toHex(' '), QByteArray("00 ac"));
    }

    void longNameUsesTheHighLengthByte()
    {
        const QString name(150, QChar(0x6C49)); // 150 × "汉", 300 bytes in code page 936
        const QByteArray text = setParametersText({name, u"1.2.3.4"_s, u"255.0.0.0"_s, u"1.2.3.1"_s, true});
        QCOMPARE(text.size(), 133 + 300 + 7 + 9 + 7);
        const QByteArray frame = buildDeviceFrame(QByteArray(6, '\x01'), text);
        // The total of 456 is 0x01c8, so byte 8 must be 1 and byte 9 must be 200.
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
        // Every line feed and every carriage return must belong to a CR LF pair.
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
        // The emoji has no code page 936 form and is replaced by "?", so it reads back as "A?".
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
        // Decoding from code page 936 and parsing as JSON shows that the escaped name survives a
        // round trip.
        const QJsonDocument document = QJsonDocument::fromJson(Cp936::decode(text).toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(document["DevInfo"]["DevName"].toString(), readBack);
    }
};

QTEST_GUILESS_MAIN(TestDeviceFrame)
#include "test_deviceframe.moc"
