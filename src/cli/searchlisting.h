#pragma once

#include "devicelink/searchreply.h"
#include "devicelist/devicetablemodel.h"
#include "devicelist/displaywatch.h"
#include "export/savefailure.h"
#include "fileformats/fileformats.h"

#include <QList>
#include <QString>

#include <optional>

namespace quenvo::cli {

// The replies of one search, numbered from 1 in order of arrival, in the window's columns
// and order (the listed columns of DeviceColumns, then the laptop's interface each came in
// on), a display listed twice, an address two displays report and a display outside every
// subnet of its interface marked in a last column.
QString listingTable(const QList<SearchReply> &replies);
// The same as CSV, UTF-8, every field quoted, line by line as replies arrive: a header row
// of the columns' plain names (number,name,ip,mac,gateway,dhcp,model,mask,interface) that a
// plan file understands, then one line per reply. The fields are quoted by the file-format
// module.
QString csvListingHeader(const FileFormats &formats);
QString csvListingLine(const FileFormats &formats, const SearchReply &reply, int number);
// Saves the CSV listing, header and every reply, as `fileName`, with a UTF-8 byte order mark
// in front: spreadsheet programs on a Chinese desktop read a CSV file without one as GBK.
// When it could not be saved, what was there is kept.
SaveOutcome saveCsvListing(const FileFormats &formats, const QString &fileName,
                           const QList<SearchReply> &replies);
// True for a name ending in .csv, which --output saves as CSV instead of a workbook.
bool isCsvFileName(const QString &fileName);
// One JSON object per reply, with the names of the CSV header.
QString jsonListingLine(const SearchReply &reply, int number);
// One JSON object per change of a watched list: "event" (appeared, changed, offline),
// then the display as last heard, with the names of the CSV header.
QString jsonWatchLine(const DisplayWatch::Change &change);
// Lists the replies as the window would after this search, so that a saved workbook holds
// what its 保存为Excel writes.
void listInTable(const QList<SearchReply> &replies, DeviceTableModel &table);

} // namespace quenvo::cli
