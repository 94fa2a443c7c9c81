#pragma once

#include "devicelink/searchreply.h"
#include "devicelist/devicetablemodel.h"

#include <QList>
#include <QString>

namespace quenvo::cli {

// The replies of one search, numbered from 1 in order of arrival, in the window's columns
// and order (the listed columns of DeviceColumns), a display listed twice and an address
// two displays report marked in a last column.
QString listingTable(const QList<SearchReply> &replies);
// The same as CSV, UTF-8, every field quoted, line by line as replies arrive: a header row
// of the columns' plain names (number,name,ip,mac,gateway,dhcp,model,mask) that a plan file
// understands, then one line per reply.
QString csvListingHeader();
QString csvListingLine(const SearchReply &reply, int number);
// One JSON object per reply, with the names of the CSV header.
QString jsonListingLine(const SearchReply &reply, int number);
// Lists the replies as the window would after this search, so that a saved workbook holds
// what its 保存为Excel writes.
void listInTable(const QList<SearchReply> &replies, DeviceTableModel &table);

} // namespace quenvo::cli
