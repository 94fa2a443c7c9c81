/*
 * Clamps a window's frame into a screen's available area, one axis at a time, and moves a
 * top-level widget only when this changes its top-left corner.
 */
#include "ui/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quenvo {

namespace {

// The start of a span of `length` moved just enough to lie in [first, first + room).
int placeSpan(int start, int length, int first, int room)
{
    if (length >= room)
        return first;
    // For example, start 900, length 300, first 0 and room 1000 clamp into the range 0 to 700,
    // giving 700.
    return std::clamp(start, first, first + room - length);
}

} // namespace

QRect placeInside(const QRect &window, const QRect &available)
{
    return QRect(QPoint(placeSpan(window.x(), window.width(), available.x(), available.width()),
                        placeSpan(window.y(), window.height(), available.y(), available.height())),
                 window.size());
}

void keepOnScreen(QWidget *window)
{
    const QRect frame = window->frameGeometry();
    // The screen under the frame's centre is used, else the widget's own screen; with neither, the
    // window is not moved.
    QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    const QRect placed = placeInside(frame, screen->availableGeometry());
    // A window that already lies inside the area keeps its place, and no move is issued.
    if (placed.topLeft() != frame.topLeft())
        window->move(placed.topLeft());
}

} // namespace quenvo
