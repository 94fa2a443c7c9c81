#pragma once

#include "replyquirks.h"
#include "simulateddevice.h"

#include <QByteArray>

namespace quenvo {

// The datagram a display sends in answer to a search: its MAC in the header and
// {"CMD":"ReSearch","DevInfo":{...}} in code page 936, shaped by `quirks`.
QByteArray buildSearchReply(const SimulatedDevice &device, ReplyQuirks quirks = {});

} // namespace quenvo
