#include "devicelist/displaytext.h"

#include <algorithm>

namespace quenvo {

namespace {

constexpr char16_t ControlPicturesBase = 0x2400;
constexpr char16_t DeletePicture = 0x2421;

bool isC0(char16_t c)
{
    return c < 0x20;
}

// Shown by their code: they have no picture of their own.
bool isCodedControl(char16_t c)
{
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

void showControls(QString &text, ShownControls shown)
{
    const bool all = shown == ShownControls::All;
    const auto needsShowing = [all](QChar c) {
        const char16_t unit = c.unicode();
        if (isC0(unit))
            return all || (unit != u'\t' && unit != u'\n');
        return all && (unit == 0x7F || isCodedControl(unit));
    };
    // Most texts hold none, and stay as they are, unshared.
    if (std::none_of(text.cbegin(), text.cend(), needsShowing))
        return;
    QString visible;
    visible.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        const char16_t unit = c.unicode();
        if (!needsShowing(c))
            visible += c;
        else if (isC0(unit))
            visible += QChar(char16_t(ControlPicturesBase + unit));
        else if (unit == 0x7F)
            visible += QChar(DeletePicture);
        else
            visible += QStringLiteral("<U+%1>").arg(uint(unit), 4, 16, QLatin1Char('0')).toUpper();
    }
    text = std::move(visible);
}

QString withControlsShown(QString text, ShownControls shown)
{
    showControls(text, shown);
    return text;
}

} // namespace quenvo
