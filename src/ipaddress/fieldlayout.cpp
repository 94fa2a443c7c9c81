#include "ipaddress/fieldlayout.h"

#include <cstdlib>

namespace quenvo {

namespace {

constexpr int PointsPerInch = 72;

// a · b / c rounded to the nearest integer, halves away from zero, for non-negative values.
int scaleRounded(int a, int b, int c)
{
    return c == 0 ? 0 : (a * b + c / 2) / c;
}

} // namespace

QRect FieldLayout::field(int index) const
{
    return QRect(left + index * (fieldWidth + gapWidth), top, fieldWidth, fieldHeight);
}

QRect FieldLayout::gap(int index) const
{
    return QRect(field(index).right() + 1, top, gapWidth, fieldHeight);
}

FieldLayout layoutFieldsFor(int width, int height, int fontPoints, int fontPixels)
{
    const int points = std::abs(fontPoints);
    const int pixels = std::abs(fontPixels);
    FieldLayout layout;
    // C++ division truncates toward zero, which is what these formulas expect for the
    // negative values that very small controls or very large fonts produce.
    layout.fieldWidth = 3 * points;
    layout.gapWidth = layout.fieldWidth / 9 + 1;
    layout.top = (height - pixels - 6) / 2 + 1;
    layout.left = (width - 4 * layout.fieldWidth - 3 * layout.gapWidth - 4) / 2;
    layout.fieldHeight = height - 2;
    return layout;
}

int fontPointsFromPixels(int pixels, int dotsPerInch)
{
    return scaleRounded(std::abs(pixels), PointsPerInch, std::abs(dotsPerInch));
}

int fontPixelsFromPoints(int points, int dotsPerInch)
{
    return scaleRounded(std::abs(points), std::abs(dotsPerInch), PointsPerInch);
}

} // namespace quenvo
