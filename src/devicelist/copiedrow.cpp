/*
 * Builds the clipboard text for the chosen rows: each device row's copied cells, guarded and
 * joined by tabs, under one header line of the copied columns' titles.
 */
#include "devicelist/copiedrow.h"

#include "devicelist/devicerow.h"
#include "devicelist/devicetablemodel.h"
#include "export/formulaguard.h"

#include <QStringList>

namespace quenvo {

QString copiedRowsText(const DeviceTableModel &table, const QList<int> &rows)
{
    QString text;
    for (const int row : rows) {
        if (!table.holdsDevice(row))
            continue;
        QStringList cells;
        for (const DeviceColumnInfo &column : DeviceColumns) {
            if (column.copied)
                cells.append(
                    formulaGuarded(shownCellText(column.column, table.cellView(row, column.column))));
        }
        text += cells.join(u'\t') + u'\n';
    }
    // The header is added only when some row held a device, so copying only empty rows gives
    // nothing.
    if (text.isEmpty())
        return {};
    QStringList names;
    for (const DeviceColumnInfo &column : DeviceColumns) {
        if (column.copied)
            names.append(columnTitle(column.column));
    }
    return names.join(u'\t') + u'\n' + text;
}

} // namespace quenvo
