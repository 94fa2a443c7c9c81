#pragma once

#include <QString>

namespace quenvo {

// A text a display reported (its name above all) as the command line prints it in a
// terminal table, a CSV record, an error line or a change-log field: every character
// that could cut, break, merge or reorder what is printed around it shows as a visible
// symbol, never raw. The C0 controls and DEL as their control pictures (controlpicture.h:
// "␀", "␊", "␛", "␡"), the C1 controls and the bidirectional controls (U+061C, U+200E,
// U+200F, U+202A to U+202E, U+2066 to U+2069), which have no picture, as their code in
// angle brackets ("<U+202E>").
QString withControlsShown(QString text);

} // namespace quenvo
