#pragma once

#include "commissioning/displayreport.h"

#include <QList>
#include <QStringList>

namespace quenvo {

// What a listing of search replies marks beside each reply, numbered from 1 in order of
// arrival: a display listed again ("重复，同序号 2") and an address that another
// display reports too ("IP冲突，与序号 5"), and an address outside every subnet of the
// interface the reply came in on ("不在本机网段"). Empty for a reply with nothing to mark.
QStringList listingNotes(const QList<DisplayReport> &reports);

} // namespace quenvo
