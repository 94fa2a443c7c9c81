#pragma once

#include "devicelink/localinterface.h"
#include "devicelink/reversepathfilter.h"

#include <QString>

namespace quenvo {

// What to tell the technician when the system's reverse-path filter dropped answers
// during a search or a confirming round. The system counts for every program alike, so
// the count is "about"; it does not say whose answers they were, so the fix's subnet is
// the technician's to fill in.

// The commands that fix it, one per interface that filters (the interfaces on which
// something can be dropped), each with `subnetPlaceholder` for the displays' subnet;
// `interfacePlaceholder` stands for the interface when none is found.
QStringList filteredAnswersFixes(const QList<LocalInterface> &interfaces, const RoutingView &view,
                                 const QString &subnetPlaceholder, const QString &interfacePlaceholder);

// The window's notice: about `dropped` answers were dropped, the list is incomplete, and
// the fixes.
QString filteredAnswersNotice(qint64 dropped, const QStringList &fixes);

} // namespace quenvo
