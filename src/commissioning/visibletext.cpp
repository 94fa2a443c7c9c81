#include "commissioning/visibletext.h"

namespace quenvo {

namespace {
constexpr char16_t ControlPicturesBase = 0x2400;
constexpr char16_t DeletePicture = 0x2421;
constexpr char16_t Replacement = 0xFFFD;
} // namespace

QString visibleText(QStringView text)
{
    QString visible = text.toString();
    for (QChar &c : visible) {
        const char16_t unit = c.unicode();
        if (unit < 0x20)
            c = QChar(char16_t(ControlPicturesBase + unit));
        else if (unit == 0x7F)
            c = QChar(DeletePicture);
        else if ((unit >= 0x80 && unit <= 0x9F) || (unit >= 0x202A && unit <= 0x202E) ||
                 (unit >= 0x2066 && unit <= 0x2069))
            c = QChar(Replacement);
    }
    return visible;
}

} // namespace quenvo
