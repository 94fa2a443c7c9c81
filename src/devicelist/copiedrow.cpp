#include "devicelist/copiedrow.h"

#include "devicelink/codepage936.h"
#include "devicelist/devicetablemodel.h"

#include <QStringList>

namespace quenvo {

namespace {

constexpr DeviceColumn CopiedColumns[] = {NumberColumn,  NameColumn, IpColumn,    MacTextColumn,
                                          GatewayColumn, DhcpColumn, ModelColumn, MaskColumn};

QString cellText(QByteArrayView bytes)
{
    QString text = Cp936::decode(bytes);
    for (QChar &c : text) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return text;
}

} // namespace

QString copiedRowText(const DeviceTableModel &table, int row)
{
    if (!table.holdsDevice(row))
        return {};
    QStringList names;
    QStringList cells;
    for (DeviceColumn column : CopiedColumns) {
        names.append(table.headerData(column, Qt::Horizontal).toString());
        cells.append(cellText(table.cellView(row, column)));
    }
    return names.join(u'\t') + u'\n' + cells.join(u'\t') + u'\n';
}

} // namespace quenvo
