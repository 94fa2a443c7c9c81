#pragma once

#include "devicelist/displayrecord.h"

#include <QList>
#include <QStringList>

namespace quenvo {

// What a listing of search replies marks beside each reply, numbered from 1 in order of
// arrival: a display listed again ("重复，同序号 2") and an address that another
// display reports too ("IP冲突，与序号 5"; addresses compared as numbers, as the window's
// marks do). Empty for a reply with nothing to mark.
QStringList listingNotes(const QList<DisplayRecord> &records);

} // namespace quenvo
