#pragma once

#include "devicelist/displayrecord.h"

#include <QList>
#include <QStringList>

namespace quenvo {

// What a listing of search replies marks beside each reply, numbered from 1 in order of
// arrival, in the command line's language: a display listed again ("listed again, as
// number 2", "重复，同序号 2") and an address that another display reports too ("IP
// conflict with number 5", "IP冲突，与序号 2、3、4等39台设备" for many; addresses compared
// as numbers, as the window's marks do). Empty for a reply with nothing to mark.
QStringList listingNotes(const QList<DisplayRecord> &records);

} // namespace quenvo
