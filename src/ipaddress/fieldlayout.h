#pragma once

#include <QRect>

namespace quenvo {

// Where an address field puts its four octet fields and the three gaps between them, in
// the control's client coordinates. Everything scales with the font: a field is three font
// sizes wide.
struct FieldLayout
{
    int fieldWidth = 0;  // S
    int gapWidth = 0;    // G, between two fields
    int top = 0;         // T
    int left = 0;        // X0, of field 0
    int fieldHeight = 0; // the control's height less 2; whatever falls below the client area is clipped

    QRect field(int index) const;
    QRect gap(int index) const; // the gap after field `index`, 0 to 2, where a dot is painted
};

// `width` and `height` are the control's outer size, border included; the font's size is
// given both in points and in pixels (signs are ignored).
FieldLayout layoutFieldsFor(int width, int height, int fontPoints, int fontPixels);

// Conversions between a font's size in points and its height in pixels, rounded to the
// nearest whole number as the layout needs both.
int fontPointsFromPixels(int pixels, int dotsPerInch);
int fontPixelsFromPoints(int points, int dotsPerInch);

} // namespace quenvo
