#pragma once

#include "commissioning/displayreport.h"
#include "commissioning/displaywatch.h"
#include "devicelist/devicetablemodel.h"

#include <QList>
#include <QString>

namespace quenvo::cli {

// The replies of one search, numbered from 1 in order of arrival, in the window's columns
// and order (the subnet mask last), a display listed twice and an address two displays
// report marked in a last column.
QString listingTable(const QList<DisplayReport> &reports);
// The same as CSV, UTF-8, every field quoted, line by line as replies arrive: a header row
// of plain names (number,name,ip,mac,gateway,dhcp,model,mask,interface) that a plan file understands,
// then one line per reply.
QString csvListingHeader();
QString csvListingLine(const DisplayReport &report, int number);
// One JSON object per reply, with the names of the CSV header.
QString jsonListingLine(const DisplayReport &report, int number);
// One JSON object per change of a watched list: "event" (appeared, changed, offline),
// then the display as last heard, with the names of the CSV header.
QString jsonWatchLine(const DisplayWatch::Change &change);
// Lists the replies as the window would after this search, so that a saved workbook holds
// what its 保存为Excel writes.
void listInTable(const QList<DisplayReport> &reports, DeviceTableModel &table);

} // namespace quenvo::cli
