#pragma once

#include <QFont>

namespace quenvo {

// "宋体" (SimSun) at a character height in pixels; where it is not installed, a font
// that shows Chinese stands in, never one that draws boxes.
QFont songTiFont(int pixelSize);

// The windows' default font, "MS Sans Serif", or the system's sans serif.
QFont sansSerifFont(int pixelSize, bool bold = false);

// A face for MAC addresses at a character height in pixels: one in which 0–9, A–F and "-"
// all take the same width, so the hyphens line up and a 0 is never narrowed into an O.
// The desktop's fixed-width face where it qualifies, otherwise the first installed family
// that does, monospace families first; the desktop's face when none qualifies.
QFont macAddressFont(int pixelSize);

} // namespace quenvo
