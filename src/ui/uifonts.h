#pragma once

#include <QFont>

namespace quenvo {

// "宋体" (SimSun) at a character height in pixels; where it is not installed, a font
// that shows Chinese stands in, never one that draws boxes.
QFont songTiFont(int pixelSize);

// The windows' default font, "MS Sans Serif", or the system's sans serif.
QFont sansSerifFont(int pixelSize, bool bold = false);

} // namespace quenvo
