/*
 * Turns typed MAC text into six raw bytes, accepting only the three written forms the pattern
 * allows.
 */
#include "commissioning/macaddress.h"

#include <QRegularExpression>

namespace quenvo {

std::optional<QByteArray> parseMac(QStringView text)
{
    // One separator throughout, or none at all.
    static const QRegularExpression form(QStringLiteral("^(?:[0-9A-Fa-f]{2}(?:-[0-9A-Fa-f]{2}){5}|"
                                                        "[0-9A-Fa-f]{2}(?::[0-9A-Fa-f]{2}){5}|"
                                                        "[0-9A-Fa-f]{12})$"));
    const QString trimmed = text.trimmed().toString();
    if (!form.match(trimmed).hasMatch())
        return std::nullopt;
    // The pattern guarantees twelve hex digits, and fromHex skips the dashes or colons, so the
    // result is six bytes.
    return QByteArray::fromHex(trimmed.toLatin1());
}

} // namespace quenvo
