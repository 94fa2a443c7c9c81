#pragma once

#include <QString>
#include <QStringView>

namespace quenvo {

// A display's text (a name, a model) made safe to print or log, by the command line's one
// rule for it, withControlsShown() (devicelist/displaytext.h): C0 controls and DEL as their
// control pictures, C1 and bidirectional controls as their code ("<U+202E>"), so no name
// can break a line, forge one, or drive a terminal. Unlike oneLineText()
// (devicelist/devicerow.h), which blanks the controls in a table cell, this keeps each one
// visible, so a log or the command line shows what the display really sent.
QString visibleText(QStringView text);

} // namespace quenvo
