#pragma once

#include "devicelist/devicecolumns.h"
#include "export/sheetrows.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace quenvo {

class DeviceTableModel;

// The table as a saved workbook holds it: a header row with the titles of DeviceColumns,
// then every row in the order shown, each column at its workbook column. Views into the
// table, valid until it changes.
SheetRows tableSheet(const DeviceTableModel &table);

// Rows held in a list, such as a table read back or made up by a test, saved as they
// are, the first row too.
SheetRows cellRowsSheet(const std::vector<DeviceRowCells> &rows);

// The text a cell of `column` is saved as, before the workbook's own rules
// (carriableText()): its code page 936 text decoded; the raw MAC bytes as upper-case hex
// digits ("001A2B3C4D5E"), which keeps them whole and readable.
QString savedCellText(QByteArrayView cell, int column);

} // namespace quenvo
