#pragma once

#include <QString>
#include <QStringView>

namespace quenvo {

// A display's text (a name, a model) made safe to print or log: C0 controls and DEL as
// their control pictures (U+2400 + code, U+2421), C1 controls and the bidirectional
// controls (U+202A-202E, U+2066-2069) as U+FFFD, so no name can break a line, forge one,
// or drive a terminal. Unlike oneLineText() (devicelist/devicerow.h), which blanks the
// controls in a table cell, this keeps each one visible, so a log or the command line
// shows what the display really sent.
QString visibleText(QStringView text);

} // namespace quenvo
