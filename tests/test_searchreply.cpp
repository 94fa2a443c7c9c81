// Reading received datagrams: which ones are search replies, and what each puts in a row.
#include "devicelink/codepage936.h"
#include "devicelink/jsonreader.h"
#include "devicelink/searchreply.h"
#include "devicelist/devicerow.h"

#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

const QByteArray Mac = QByteArray::fromHex("001A2B3C4D5E");

const QByteArray NoLength(2, '\0');

// Builds the 10-byte header the reader expects: the 0x55 0xAA markers, the six MAC bytes, then two
// zero length bytes. The payload follows it, so reply(...).sliced(10) gives back the bare JSON.
QByteArray datagram(const QByteArray &payload, const QByteArray &header = "\x55\xAA" + Mac + NoLength)
{
    return header + payload;
}

// The command is passed as raw JSON text, not as a string, so rows can send a quoted command with
// a space or NUL, or a bare number such as 5.
QByteArray reply(const QByteArray &devInfo, const QByteArray &cmd = "\"ReSearch\"")
{
    return datagram("{\"CMD\":" + cmd + ",\"DevInfo\":{" + devInfo + "}}");
}

// The DevName member is exactly 19 bytes long with its comma: 9 for "DevName", 1 for the colon, 8
// for "Lift 1" with its quotes, and 1 for the comma. So FullInfo.sliced(19) is the same info
// without a name, starting at "DevIP".
const QByteArray FullInfo = R"("DevName":"Lift 1","DevIP":"192.168.1.80","DevMGW":"255.255.255.0",)"
                            R"("GATE":"192.168.1.1","DHCP":"1","DevType":"KRM-PWX")";

// Row cells hold code page 936 bytes, so expected Chinese cell texts are encoded here before they
// are compared.
QByteArray gbk(QStringView text)
{
    return Cp936::encode(text);
}

} // namespace

class TestSearchReply final : public QObject
{
    Q_OBJECT

private slots:
    // A complete reply fills every column except NumberColumn, which readDeviceRow leaves empty.
    // The MAC comes from the header, not the JSON, and appears both as dashed text and as raw
    // bytes. DHCP "1" becomes the encoded word for on.
    void fullReplyFillsTheRow()
    {
        const auto cells = readDeviceRow(reply(FullInfo));
        QVERIFY(cells);
        QCOMPARE((*cells)[NumberColumn], QByteArray());
        QCOMPARE((*cells)[NameColumn], QByteArray("Lift 1"));
        QCOMPARE((*cells)[IpColumn], QByteArray("192.168.1.80"));
        QCOMPARE((*cells)[MacTextColumn], QByteArray("00-1A-2B-3C-4D-5E"));
        QCOMPARE((*cells)[GatewayColumn], QByteArray("192.168.1.1"));
        QCOMPARE((*cells)[DhcpColumn], gbk(u"开启"));
        QCOMPARE((*cells)[ModelColumn], QByteArray("KRM-PWX"));
        QCOMPARE((*cells)[MacBytesColumn], Mac);
        QCOMPARE((*cells)[MaskColumn], QByteArray("255.255.255.0"));
    }

    // Every row must give no row at all. These include payloads that are too short or are not one
    // JSON object, a missing or different CMD, and JSON that is malformed anywhere inside the
    // first value.
    void notASearchReply_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << datagram({});
        // Five bytes do not even cover the 10-byte header.
        QTest::newRow("five bytes") << QByteArray("\x55\xAA\x00\x1A\x2B", 5);
        QTest::newRow("not JSON") << datagram("hello");
        QTest::newRow("truncated JSON") << datagram(R"({"CMD":"ReSearch","DevInfo":{"DevName":"x")");
        QTest::newRow("array") << datagram(R"(["ReSearch"])");
        QTest::newRow("no CMD") << datagram(R"({"DevInfo":{}})");
        QTest::newRow("cmd in lower case") << datagram(R"({"cmd":"ReSearch"})");
        QTest::newRow("space before the command") << reply(FullInfo, "\" ReSearch\"");
        // A trailing NUL inside the string makes the command differ from ReSearch, so it does not
        // match.
        QTest::newRow("command with a trailing NUL") << reply(FullInfo, R"("ReSearch\u0000")");
        QTest::newRow("our own search") << datagram(R"({"CMD":" **Searchnode"})"
                                                    "\r\n");
        QTest::newRow("our own restart") << datagram(R"({"CMD":" ReStart"})"
                                                     "\r\n");
        QTest::newRow("our own set-parameters")
            << datagram("{\r\n\"CMD\":\"SetDevInfo\",\r\n\"DevInfo\":\r\n{}}");
        QTest::newRow("number as command") << reply(FullInfo, "5");
        // The length 19 is given so the embedded NUL stays in the payload; the plain char pointer
        // constructor would stop at it.
        QTest::newRow("text cut at a NUL before the value ends")
            << datagram(QByteArray("{\"CMD\":\"ReSea\0rch\"}", 19));
        // 4000 nested arrays are rejected, not read.
        QTest::newRow("deep nesting") << datagram(QByteArray(4000, '[') + QByteArray(4000, ']'));
        QTest::newRow("invalid code page bytes") << datagram("\x81\x20\xFF\xFE\x80");
        QTest::newRow("half of a surrogate pair") << reply(R"("DevName":"A\uD83D")");
        QTest::newRow("unknown escape") << reply(R"("DevName":"\x")");
        QTest::newRow("tab inside a text") << reply("\"DevName\":\"a\tb\"");
        // 1e400 overflows a double and the whole reply is rejected. By contrast, 1e-400 in
        // memberKinds underflows to 0 and is accepted.
        QTest::newRow("number too large for a double") << reply(R"("DevName":1e400)");
        QTest::newRow("leading zero") << reply(R"("DevName":01)");
        QTest::newRow("trailing comma") << reply(R"("DevName":"x",)");
        QTest::newRow("comment left open") << datagram(R"({"CMD":"ReSearch"/* open)");
    }

    void notASearchReply()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!readDeviceRow(bytes));
    }

    // Every row here must still be read, with the IP from the JSON and the MAC from bytes 2 to 7.
    // The marker and length bytes are not checked. Bytes after the first JSON value are ignored,
    // the command is matched without regard to case, and comments and white space are skipped.
    void lenientReading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The header's markers are replaced by zero bytes while the MAC keeps its place, and the
        // row is still read.
        QTest::newRow("wrong markers") << datagram(reply(FullInfo).sliced(10), NoLength + Mac + NoLength);
        QTest::newRow("wrong length bytes")
            << datagram(reply(FullInfo).sliced(10), "\x55\xAA" + Mac + "\xFF\x01");
        QTest::newRow("followed by CR LF") << reply(FullInfo) + "\r\n";
        QTest::newRow("followed by zero bytes") << reply(FullInfo) + QByteArray(20, '\0');
        QTest::newRow("followed by a second object") << reply(FullInfo) + R"({"CMD":"other"})";
        QTest::newRow("followed by garbage") << reply(FullInfo) + "\xFF\x81 }}]]";
        QTest::newRow("command in lower case") << reply(FullInfo, "\"research\"");
        QTest::newRow("command in upper case") << reply(FullInfo, "\"RESEARCH\"");
        QTest::newRow("leading white space and a comment")
            << datagram("\r\n /* hi */ " + reply(FullInfo).sliced(10));
        QTest::newRow("duplicate member, later wins") << reply(R"("DevIP":"1.1.1.1",)" + FullInfo);
        QTest::newRow("comments between members")
            << datagram("{/* a */\"CMD\"/* b */:/**/\"ReSearch\"//c\n,\"DevInfo\":{\"DevIP\"://\r"
                        "\"192.168.1.80\"}}");
        // The spaces are counted to make the datagram exactly 8192 bytes long.
        QTest::newRow("padded to 8192 bytes")
            << reply(FullInfo) + QByteArray(8192 - reply(FullInfo).size(), ' ');
    }

    void lenientReading()
    {
        QFETCH(QByteArray, bytes);
        const auto cells = readDeviceRow(bytes);
        QVERIFY(cells);
        QCOMPARE((*cells)[IpColumn], QByteArray("192.168.1.80"));
        QCOMPARE((*cells)[MacBytesColumn], Mac);
    }

    // jsonValueText gives numbers in their shortest form and containers without white space. So
    // 1.50 becomes 1.5, 1.0 becomes 1, and 2.5e3 becomes 2500.
    void valueTexts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("string with escapes") << QByteArray(R"("a\"b\\c\u4E00")") << u"a\"b\\c一"_s;
        QTest::newRow("integer") << QByteArray("123") << u"123"_s;
        QTest::newRow("negative integer") << QByteArray("-42") << u"-42"_s;
        // The largest 64-bit unsigned value keeps all its digits.
        QTest::newRow("big unsigned") << QByteArray("18446744073709551615") << u"18446744073709551615"_s;
        QTest::newRow("1.50") << QByteArray("1.50") << u"1.5"_s;
        QTest::newRow("1.0") << QByteArray("1.0") << u"1"_s;
        QTest::newRow("exponent") << QByteArray("2.5e3") << u"2500"_s;
        QTest::newRow("true") << QByteArray("true") << u"true"_s;
        QTest::newRow("false") << QByteArray("false") << u"false"_s;
        QTest::newRow("null") << QByteArray("null") << u"null"_s;
        QTest::newRow("object, compact")
            << QByteArray(R"({ "a" : [1, 2] , "b":"中"})") << u"{\"a\":[1,2],\"b\":\"中\"}"_s;
        QTest::newRow("array") << QByteArray("[ true , null ]") << u"[true,null]"_s;
    }

    void valueTexts()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        // The JSON is given as UTF-8 decoded text here, while readDeviceRow works on code page 936
        // bytes.
        const auto value = parseFirstJsonValue(QString::fromUtf8(json));
        QVERIFY(value);
        QCOMPARE(jsonValueText(*value), text);
    }

    // A member given as another kind of value shows that value's text.
    void memberKinds_data()
    {
        QTest::addColumn<QByteArray>("devName");
        QTest::addColumn<QByteArray>("cell");
        QTest::newRow("null") << QByteArray("null") << QByteArray("null");
        QTest::newRow("number") << QByteArray("123") << QByteArray("123");
        QTest::newRow("object") << QByteArray(R"({"x":1})") << QByteArray(R"({"x":1})");
        // Raw code page 936 bytes inside a string decode to the same characters and encode back to
        // the same bytes.
        QTest::newRow("code page 936 bytes") << gbk(u"\"一号梯\"") << gbk(u"一号梯");
        QTest::newRow("\\u escapes") << QByteArray(R"("\u4E00\u53F7\u68AF")") << gbk(u"一号梯");
        // The emoji pair has no code page 936 form and becomes a single question mark.
        QTest::newRow("outside the code page") << QByteArray(R"("A\uD83D\uDE00")") << QByteArray("A?");
        QTest::newRow("markup stays text") << QByteArray(R"("<b>x</b>")") << QByteArray("<b>x</b>");
        QTest::newRow("fraction too small, zero") << QByteArray("1e-400") << QByteArray("0");
        QTest::newRow("negative zero") << QByteArray("-0") << QByteArray("0");
        // Read as a double, whose shortest text is the same digits.
        QTest::newRow("integer past 64 bits")
            << QByteArray("18446744073709551616") << QByteArray("18446744073709551616");
        // Containers are put in compact form, and a string inside them is encoded to code page 936
        // like a top-level one.
        QTest::newRow("array, compact") << QByteArray(R"([1, {"a" : [true]}, "\u4E00"])")
                                        << QByteArray("[1,{\"a\":[true]},\"") + gbk(u"一") + "\"]";
    }

    void memberKinds()
    {
        QFETCH(QByteArray, devName);
        QFETCH(QByteArray, cell);
        const auto cells = readDeviceRow(reply("\"DevName\":" + devName));
        QVERIFY(cells);
        QCOMPARE((*cells)[NameColumn], cell);
    }

    // DHCP counts as on only when the value's text is exactly "1". The number 1.0 has the text "1"
    // and is on, while 1.5, "01", " 1" and "true" are all off.
    void dhcpIsOnOnlyForOne_data()
    {
        QTest::addColumn<QByteArray>("dhcp");
        QTest::addColumn<bool>("on");
        QTest::newRow("string 1") << QByteArray(R"("1")") << true;
        QTest::newRow("number 1") << QByteArray("1") << true;
        QTest::newRow("string 0") << QByteArray(R"("0")") << false;
        QTest::newRow("true") << QByteArray(R"("true")") << false;
        QTest::newRow("01") << QByteArray(R"("01")") << false;
        QTest::newRow("space 1") << QByteArray(R"(" 1")") << false;
        QTest::newRow("number 1.5") << QByteArray("1.5") << false;
        QTest::newRow("number 1.0") << QByteArray("1.0") << true;
    }

    void dhcpIsOnOnlyForOne()
    {
        QFETCH(QByteArray, dhcp);
        QFETCH(bool, on);
        const auto cells = readDeviceRow(reply("\"DHCP\":" + dhcp));
        QVERIFY(cells);
        // The expected on and off words are compared as code page 936 bytes.
        QCOMPARE((*cells)[DhcpColumn], gbk(on ? u"开启" : u"关闭"));
    }

    // A recognised reply with parts missing is still a display with a MAC address.
    void incompleteRepliesAreStillDevices_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("ip");
        QTest::addColumn<QByteArray>("mask");
        // Without a DevInfo object, the IP and mask are empty and the DHCP cell is empty, not off.
        QTest::newRow("no DevInfo") << datagram(R"({"CMD":"ReSearch"})") << QByteArray() << QByteArray();
        QTest::newRow("DevInfo not an object")
            << datagram(R"({"CMD":"ReSearch","DevInfo":"x"})") << QByteArray() << QByteArray();
        QTest::newRow("no DevMGW") << reply(R"("DevIP":"10.0.0.5")") << QByteArray("10.0.0.5")
                                   << QByteArray();
        // The first DevInfo's mask and DHCP do not survive the second DevInfo. So the mask and
        // DHCP cells are empty even though the first object had them.
        QTest::newRow("a later DevInfo replaces an earlier one whole")
            << datagram(R"({"CMD":"ReSearch","DevInfo":{"DevIP":"1.1.1.1","DevMGW":"255.0.0.0","DHCP":1},)"
                        R"("DevInfo":{"DevIP":"10.0.0.5"}})")
            << QByteArray("10.0.0.5") << QByteArray();
    }

    void incompleteRepliesAreStillDevices()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, ip);
        QFETCH(QByteArray, mask);
        const auto cells = readDeviceRow(bytes);
        QVERIFY(cells);
        QCOMPARE((*cells)[IpColumn], ip);
        QCOMPARE((*cells)[MaskColumn], mask);
        QCOMPARE((*cells)[DhcpColumn], QByteArray());
        QCOMPARE((*cells)[MacTextColumn], QByteArray("00-1A-2B-3C-4D-5E"));
        QCOMPARE((*cells)[MacBytesColumn], Mac);
    }

    // Whatever a display sends, a row's texts stay small: a longer text is cut at a
    // character's end and marked, and a cut name is flagged so that it is never sent back.
    void longTextsAreCut_data()
    {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("nameCut");
        // 256 bytes is the longest name kept whole. At 257 bytes, 254 bytes of text remain,
        // followed by the ellipsis mark.
        const QString ascii256(256, u'a');
        QTest::newRow("name of 256 bytes, kept whole")
            << QByteArray("DevName") << ascii256 << ascii256 << false;
        QTest::newRow("name of 257 bytes")
            << QByteArray("DevName") << ascii256 + u'b' << QString(254, u'a') + u'…' << true;
        const QString chinese(300, u'梯');
        // Each character here is two bytes, so 127 of them fill 254 bytes before the mark.
        QTest::newRow("Chinese name")
            << QByteArray("DevName") << chinese << QString(127, u'梯') + u'…' << true;
        // 253 ASCII bytes, then a character of two bytes that would end past 254.
        QTest::newRow("character across the cut")
            << QByteArray("DevName") << QString(253, u'a') + chinese << QString(253, u'a') + u'…' << true;
        // Texts other than the name are cut the same way, but nameCut stays false for them.
        QTest::newRow("long model") << QByteArray("DevType") << QString(8000, u'x')
                                    << QString(254, u'x') + u'…' << false;
        QTest::newRow("long address")
            << QByteArray("DevIP") << QString(300, u'1') << QString(254, u'1') + u'…' << false;
    }

    void longTextsAreCut()
    {
        QFETCH(QByteArray, member);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QFETCH(bool, nameCut);
        // The text is sent as code page 936 bytes inside a JSON string, the way a display would
        // send it.
        const auto read = parseSearchReply(reply('"' + member + "\":\"" + gbk(text) + '"'));
        QVERIFY(read);
        const QByteArrayView value = member == "DevName"   ? read->name()
                                     : member == "DevType" ? read->model()
                                                           : read->ip();
        QCOMPARE(Cp936::decode(value), kept);
        // Whatever the member, the kept bytes, mark included, never pass MaxReplyTextBytes.
        QVERIFY(value.size() <= MaxReplyTextBytes);
        QCOMPARE(read->nameCut, nameCut);
    }

    // The texts share one buffer: setting one, in any order and to any length, leaves the
    // others as they were.
    void textsSetInAnyOrder()
    {
        // The setters are called in a mixed order, with a shorter name after a longer one and an
        // empty IP after a set one. This checks that each text can grow or shrink inside the
        // shared buffer without shifting the others.
        SearchReply reply;
        reply.setMask("255.255.255.0");
        reply.setName(gbk(u"一号梯"));
        reply.setMac(Mac);
        reply.setIp("192.168.1.80");
        reply.setName("B");
        reply.setGateway("192.168.1.1");
        reply.setIp("");
        reply.setModel("KRM-PWX");
        QCOMPARE(reply.mac(), Mac);
        QCOMPARE(reply.name(), "B");
        QCOMPARE(reply.ip(), "");
        QCOMPARE(reply.gateway(), "192.168.1.1");
        QCOMPARE(reply.model(), "KRM-PWX");
        QCOMPARE(reply.mask(), "255.255.255.0");

        // This one is built in another order and never calls setIp. It must still equal reply, so
        // an empty IP compares the same as one never set, and equality goes by the texts, not by
        // the order they were set in.
        SearchReply same;
        for (const auto &[set, text] : {std::pair{&SearchReply::setModel, QByteArrayView("KRM-PWX")},
                                        {&SearchReply::setName, "B"},
                                        {&SearchReply::setMask, "255.255.255.0"},
                                        {&SearchReply::setGateway, "192.168.1.1"},
                                        {&SearchReply::setMac, Mac}})
            (same.*set)(text);
        QCOMPARE(same, reply);
        // Changing a single text is enough to make the two unequal.
        same.setName("C");
        QVERIFY(!(same == reply));
    }

    // A receiver reads reply after reply into one: nothing of the reply before may show
    // through, whether the next has fewer members, shorter texts or is no reply at all.
    void readingIntoTheReplyBeforeKeepsNothingOfIt()
    {
        SearchReply read;
        // The sequence is: a cut long name with the rest of FullInfo, then a reply with only an
        // IP, then a non-ReSearch command, then a full reply, then broken JSON padded with zeros,
        // then a short name.
        const QList<QByteArray> datagrams = {
            reply("\"DevName\":\"" + gbk(QString(300, u'梯')) + "\"," + FullInfo.sliced(19)),
            reply(R"("DevIP":"10.0.0.5")"),
            reply(FullInfo, "\"other\""),
            reply(FullInfo),
            datagram("{\"CMD\":\"ReSearch\",\"DevInfo\":{\"DevName\":\"broken}}" + QByteArray(20, '\0')),
            reply(R"("DevName":"B")"),
        };
        for (const QByteArray &bytes : datagrams) {
            // arrivedOn is cleared before each read so that it cannot make read differ from the
            // freshly parsed value.
            read.arrivedOn = LocalInterface{};
            const std::optional<SearchReply> fresh = parseSearchReply(bytes);
            // readSearchReply must accept exactly what parseSearchReply accepts. After a rejected
            // datagram, the reused object must equal a default SearchReply, keeping nothing of the
            // reply before.
            QCOMPARE(readSearchReply(bytes, read), fresh.has_value());
            QCOMPARE(read, fresh.value_or(SearchReply{}));
        }
    }

    void shortDatagramsNeverCrash()
    {
        // Datagrams of 0 to 12 bytes of 0x55 give no row.
        for (int size = 0; size <= 12; ++size)
            QVERIFY(!readDeviceRow(QByteArray(size, '\x55')));
        // A 10-byte header with any MAC bytes, followed by a bare ReSearch object, is already a
        // device.
        QVERIFY(readDeviceRow(QByteArray("\x55\xAA\x01\x02\x03\x04\x05\x06") + NoLength +
                              R"({"CMD":"ReSearch"})"));
    }
};

// QTEST_GUILESS_MAIN runs these slots as a test program without a GUI application.
QTEST_GUILESS_MAIN(TestSearchReply)
#include "test_searchreply.moc"
