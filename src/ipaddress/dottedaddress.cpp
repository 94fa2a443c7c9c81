/*
 * Parses dotted IPv4 text strictly into four octets and writes it back in plain form. The text
 * overload trims the text and narrows it to bytes, then leaves the work to the byte parser.
 */
#include "ipaddress/dottedaddress.h"

#include <algorithm>

namespace quenvo {

std::optional<Octets> dottedAddress(QByteArrayView text)
{
    Octets octets{};
    qsizetype position = 0;
    for (std::size_t index = 0; index < octets.size(); ++index) {
        if (index > 0) {
            if (position >= text.size() || text[position] != '.')
                return std::nullopt;
            ++position;
        }
        int value = 0;
        int digits = 0;
        for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
            value = value * 10 + (text[position] - '0');
            // Three digits at most keep the value below 1000, so it cannot overflow before the
            // range check.
            if (++digits > 3)
                return std::nullopt;
        }
        if (digits == 0 || value > MaxOctet)
            return std::nullopt;
        octets[index] = quint8(value);
    }
    // Anything after the fourth number, such as the ".5" of "1.2.3.4.5" or a trailing blank, makes
    // it no address.
    if (position != text.size())
        return std::nullopt;
    return octets;
}

std::optional<Octets> dottedAddress(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    // Only ASCII goes on, so the Latin-1 conversion is exact.
    if (std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.unicode() > 0x7F; }))
        return std::nullopt;
    return dottedAddress(QByteArrayView(trimmed.toLatin1()));
}

std::optional<QString> normalizedAddress(QStringView text)
{
    const std::optional<Octets> octets = dottedAddress(text);
    if (!octets)
        return std::nullopt;
    return formatIpString(*octets);
}

quint32 addressNumber(const Octets &octets)
{
    return quint32(octets[0]) << 24 | quint32(octets[1]) << 16 | quint32(octets[2]) << 8 | quint32(octets[3]);
}

} // namespace quenvo
