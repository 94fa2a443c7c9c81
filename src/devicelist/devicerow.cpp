/*
 * Turns a parsed search reply into the table's row cells and renders a cell for display. The
 * stored code-page DHCP words map to translated text, and control characters become blanks.
 */
#include "devicelist/devicerow.h"

#include "devicelink/codepage936.h"
#include "ipaddress/macaddress.h"

#include <QCoreApplication>

namespace quenvo {

const QByteArray &dhcpOnText()
{
    // Encoded once and kept, so each row's DHCP cell and the comparisons in shownCellText() use
    // the same bytes.
    static const QByteArray text = Cp936::encode(u"开启");
    return text;
}

const QByteArray &dhcpOffText()
{
    static const QByteArray text = Cp936::encode(u"关闭");
    return text;
}

QString oneLineText(QByteArrayView cell)
{
    QString text = Cp936::decode(cell);
    for (QChar &c : text) {
        // Control characters, tabs and line breaks among them, and DEL each become a space, so the
        // text stays on one line in its cell.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    }
    return text;
}

QString shownCellText(int column, QByteArrayView cell)
{
    if (column == DhcpColumn && cell == dhcpOnText())
        return QCoreApplication::translate("DeviceRow", "开启");
    if (column == DhcpColumn && cell == dhcpOffText())
        return QCoreApplication::translate("DeviceRow", "关闭");
    return oneLineText(cell);
}

DeviceRowCells deviceRowCells(const SearchReply &reply)
{
    DeviceRowCells cells;
    cells[NameColumn] = reply.name().toByteArray();
    cells[IpColumn] = reply.ip().toByteArray();
    cells[MacTextColumn] = MacAddress(reply.mac()).text();
    cells[GatewayColumn] = reply.gateway().toByteArray();
    // A reply without DHCP leaves that cell empty; the number cell is not filled here.
    if (reply.dhcp)
        cells[DhcpColumn] = *reply.dhcp ? dhcpOnText() : dhcpOffText();
    cells[ModelColumn] = reply.model().toByteArray();
    cells[MacBytesColumn] = reply.mac().toByteArray();
    cells[MaskColumn] = reply.mask().toByteArray();
    return cells;
}

std::optional<DeviceRowCells> readDeviceRow(QByteArrayView datagram)
{
    const std::optional<SearchReply> reply = parseSearchReply(datagram);
    if (!reply)
        return std::nullopt;
    return deviceRowCells(*reply);
}

} // namespace quenvo
