/*
 * Reads a typed IPv4 address strictly into four octets, or into its plain text form, and fails
 * rather than guess at any malformed part.
 */
#include "commissioning/dottedaddress.h"

#include <QList>

namespace quenvo {

std::optional<Octets> dottedAddress(QStringView text)
{
    const QList<QStringView> parts = text.trimmed().split(u'.');
    Octets octets{};
    // Splitting keeps empty parts, so "10.0.0" gives three parts and "10.0.0.1." gives five, and
    // both fail here before any octet is read.
    if (parts.size() != qsizetype(octets.size()))
        return std::nullopt;
    for (std::size_t i = 0; i < octets.size(); ++i) {
        const std::optional<quint8> octet = octetFromText(parts[qsizetype(i)]);
        if (!octet)
            return std::nullopt;
        octets[i] = *octet;
    }
    return octets;
}

std::optional<QString> normalizedAddress(QStringView text)
{
    const std::optional<Octets> octets = dottedAddress(text);
    if (!octets)
        return std::nullopt;
    return formatIpString(*octets);
}

} // namespace quenvo
