#include "ui/uifonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>

namespace quenvo {

namespace {

// Whether every character a MAC address is written with takes the same width in `font`,
// measured as it is drawn (a character the face lacks comes from another face).
bool hasEvenMacAdvances(const QFont &font)
{
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(u'0');
    return std::ranges::all_of(QStringView(u"0123456789ABCDEF-"),
                               [&](QChar c) { return metrics.horizontalAdvance(c) == width; });
}

} // namespace

QFont songTiFont(int pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                      QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("AR PL UMing CN")});
    font.setPixelSize(pixelSize);
    return font;
}

QFont sansSerifFont(int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont macAddressFont(int pixelSize)
{
    // The desktop's choice first. It need not be flagged fixed-width to qualify: fontconfig
    // does not flag Noto Sans Mono, whose digits and letters are nonetheless all one width.
    QFont desktopFace = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    desktopFace.setPixelSize(pixelSize);
    if (hasEvenMacAdvances(desktopFace))
        return desktopFace;
    QStringList families = QFontDatabase::families();
    std::stable_partition(families.begin(), families.end(),
                          [](const QString &family) { return QFontDatabase::isFixedPitch(family); });
    for (const QString &family : std::as_const(families)) {
        QFont face(family);
        face.setPixelSize(pixelSize);
        if (hasEvenMacAdvances(face))
            return face;
    }
    return desktopFace;
}

} // namespace quenvo
