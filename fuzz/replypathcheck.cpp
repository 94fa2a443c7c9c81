/*
 * Checks one datagram along the path a reply takes into the device table. documentSearchReply
 * builds a reference reply from the whole JSON payload. sameReply compares that with what
 * parseSearchReply gives, allowing the streaming reader's cut texts through keptAs. checkReplyPath
 * then checks the MAC cells against the frame header, lists the reply in a fresh DeviceTableModel,
 * and compares every shown cell with the computed row.
 */
#include "replypathcheck.h"

#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelink/jsonreader.h"
#include "devicelist/devicerow.h"
#include "devicelist/devicetablemodel.h"
#include "ipaddress/macaddress.h"

namespace quenvo {

namespace {

// The reply as read from its whole JSON document: the reference the streaming reader must
// match, member for member.
std::optional<SearchReply> documentSearchReply(QByteArrayView datagram)
{
    // The payload is decoded from code page 936 before parsing, and only the first JSON value
    // counts.
    const std::optional<JsonValue> reply = parseFirstJsonValue(Cp936::decode(DeviceFrame::payload(datagram)));
    if (!reply)
        return std::nullopt;
    const JsonValue *command = jsonMember(*reply, "CMD");
    // The command is re-encoded to bytes for the test. A missing CMD or another command gives no
    // reply, and sameReply then requires the streaming reader to give none as well.
    if (!command || !isSearchReplyCommand(Cp936::encode(jsonValueText(*command))))
        return std::nullopt;
    const JsonValue *info = jsonMember(*reply, "DevInfo");
    // A missing DevInfo object or a missing member gives empty bytes, so an absent member and an
    // empty one read alike.
    const auto text = [info](const char *name) {
        const JsonValue *member = info ? jsonMember(*info, name) : nullptr;
        return member ? Cp936::encode(jsonValueText(*member)) : QByteArray();
    };
    SearchReply result;
    // The MAC comes from the frame header, not from the JSON.
    result.setMac(DeviceFrame::macBytes(datagram));
    result.setName(text("DevName"));
    result.setIp(text("DevIP"));
    result.setGateway(text("GATE"));
    result.setModel(text("DevType"));
    result.setMask(text("DevMGW"));
    // dhcp is set only when a DHCP member exists, and is true only for the text "1"; otherwise it
    // keeps SearchReply's default.
    if (const JsonValue *dhcp = info ? jsonMember(*info, "DHCP") : nullptr)
        result.dhcp = jsonValueText(*dhcp) == u"1";
    return result;
}

// A text as kept: the whole text, or one longer than the bound cut at a character's end
// and marked with "…".
bool keptAs(QByteArrayView kept, QByteArrayView whole)
{
    if (whole.size() <= MaxReplyTextBytes)
        return kept == whole;
    const QByteArray marker = Cp936::encode(u"…");
    const QByteArrayView head = kept.chopped(marker.size());
    // A cut text must fit the bound, end in the marker and begin with a prefix of the whole. That
    // prefix must also survive a decode and re-encode unchanged, so the cut cannot fall inside a
    // two-byte character.
    return kept.size() <= MaxReplyTextBytes && kept.endsWith(marker) && whole.startsWith(head) &&
           Cp936::encode(Cp936::decode(head)) == head;
}

bool sameReply(const std::optional<SearchReply> &streamed, const std::optional<SearchReply> &document)
{
    if (!streamed || !document)
        return !streamed && !document;
    // nameCut must be set exactly when the document's name passes the bound; the other texts are
    // compared only through keptAs.
    return streamed->mac() == document->mac() && keptAs(streamed->name(), document->name()) &&
           streamed->nameCut == (document->name().size() > MaxReplyTextBytes) &&
           keptAs(streamed->ip(), document->ip()) && keptAs(streamed->gateway(), document->gateway()) &&
           keptAs(streamed->model(), document->model()) && keptAs(streamed->mask(), document->mask()) &&
           streamed->dhcp == document->dhcp;
}

} // namespace

std::optional<QString> checkReplyPath(QByteArrayView datagram)
{
    const std::optional<SearchReply> reply = parseSearchReply(datagram);
    if (!sameReply(reply, documentSearchReply(datagram)))
        return QStringLiteral("the streaming reader and the document reader read the reply differently");
    if (!reply)
        return std::nullopt;
    // The cells are computed once and serve both the MAC checks and the comparison with the listed
    // row.
    const DeviceRowCells cells = deviceRowCells(*reply);

    const QByteArrayView mac = DeviceFrame::macBytes(datagram);
    if (cells[MacBytesColumn] != mac)
        return QStringLiteral("the raw MAC cell is not the header's MAC bytes");
    if (cells[MacTextColumn] != MacAddress(mac).text())
        return QStringLiteral("the MAC text is not the header's MAC bytes in hexadecimal");

    DeviceTableModel table;
    const std::optional<int> row = table.listDevice(*reply);
    table.showListedRows();
    // A fresh table must place the first reply in row 0, and its row count must stay at
    // EmptyRowCount once listed rows are shown.
    if (row != 0 || table.rowCount() != DeviceTableModel::EmptyRowCount)
        return QStringLiteral("the first reply was not listed in the first row of the table");
    for (int column = 0; column < DeviceColumnCount; ++column) {
        // The number column shows the row's position, "1" for the first row, instead of anything
        // read from the reply.
        const QByteArray expected = column == NumberColumn ? QByteArray("1") : cells[column];
        if (table.cell(*row, column) != expected)
            return QStringLiteral("column %1 of the listed row differs from what was read").arg(column);
        // What data() shows is checked apart from the raw cell, and it must hold no line break.
        if (table.data(table.index(*row, column)).toString().contains(u'\n'))
            return QStringLiteral("column %1 is not drawn on one line").arg(column);
    }
    return std::nullopt;
}

} // namespace quenvo
