#pragma once

#include <QRect>

class QWidget;

namespace quenvo {

// Where a window whose frame is `window` goes so that it lies inside `available`, the
// screen's area without panels: where it is when it fits, otherwise moved just enough.
// A window larger than the area in one direction is put at the area's start there, which
// keeps its title bar reachable.
QRect placeInside(const QRect &window, const QRect &available);

// Moves a shown top-level window onto the screen it is on (the one under its centre),
// so that no control of it lies out of reach on a smaller screen or at a larger scale.
void keepOnScreen(QWidget *window);

} // namespace quenvo
