/*
 * Replaces the characters that could disturb printed output with visible symbols, and returns any
 * other text unchanged.
 */
#include "devicelist/displaytext.h"

#include "export/controlpicture.h"

#include <algorithm>

namespace quenvo {

namespace {

bool isCodedControl(char16_t c)
{
    // The C1 range U+0080 to U+009F and the bidirectional controls, none of which has a control
    // picture.
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool needsShowing(QChar c)
{
    return hasControlPicture(c.unicode()) || isCodedControl(c.unicode());
}

} // namespace

QString withControlsShown(QString text)
{
    // Most texts hold none, and stay as they are, unshared.
    if (std::none_of(text.cbegin(), text.cend(), needsShowing))
        return text;
    QString visible;
    visible.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        if (hasControlPicture(c.unicode()))
            visible += QChar(controlPicture(c.unicode()));
        else if (isCodedControl(c.unicode()))
            visible += QStringLiteral("<U+%1>").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
        else
            visible += c;
    }
    return visible;
}

} // namespace quenvo
