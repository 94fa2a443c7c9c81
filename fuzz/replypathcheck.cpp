#include "replypathcheck.h"

#include "devicelink/deviceframe.h"
#include "devicelist/devicerow.h"
#include "devicelist/devicetablemodel.h"

namespace quenvo {

std::optional<QString> checkReplyPath(QByteArrayView datagram)
{
    const std::optional<SearchReply> reply = parseSearchReply(datagram);
    if (!reply)
        return std::nullopt;
    const DeviceRowCells cells = deviceRowCells(*reply);

    const QByteArrayView mac = DeviceFrame::macBytes(datagram);
    if (cells[MacBytesColumn] != mac)
        return QStringLiteral("the raw MAC cell is not the header's MAC bytes");
    if (cells[MacTextColumn] != macText(mac))
        return QStringLiteral("the MAC text is not the header's MAC bytes in hexadecimal");

    DeviceTableModel table;
    const std::optional<int> row = table.listDevice(*reply);
    table.showListedRows();
    if (row != 0 || table.rowCount() != DeviceTableModel::EmptyRowCount)
        return QStringLiteral("the first reply was not listed in the first row of the table");
    for (int column = 0; column < DeviceColumnCount; ++column) {
        const QByteArray expected = column == NumberColumn ? QByteArray("1") : cells[column];
        if (table.cell(*row, column) != expected)
            return QStringLiteral("column %1 of the listed row differs from what was read").arg(column);
        if (table.data(table.index(*row, column)).toString().contains(u'\n'))
            return QStringLiteral("column %1 is not drawn on one line").arg(column);
    }
    return std::nullopt;
}

} // namespace quenvo
