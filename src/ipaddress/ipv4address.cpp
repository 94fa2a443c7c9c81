/*
 * Classifies an address against the reserved ranges, writes it as dotted decimal into a fixed
 * buffer, and reads dotted text strictly. toString wraps write. The text overload of readAddress
 * trims and narrows the text before the byte parser reads it.
 */
#include "ipaddress/ipv4address.h"

#include <algorithm>
#include <charconv>

namespace quenvo {

Ipv4Address::Reserved Ipv4Address::reserved() const
{
    const quint8 first = quint8(value >> 24);
    if (first == 0)
        return Reserved::ThisNetwork;
    if (first == 127)
        return Reserved::Loopback;
    if (first >= 224 && first <= 239)
        return Reserved::Multicast;
    if (*this == broadcast())
        return Reserved::Broadcast;
    if (first >= 240)
        return Reserved::Experimental;
    return Reserved::None;
}

QString Ipv4Address::toString() const
{
    Text text;
    return QString::fromLatin1(write(text));
}

QByteArrayView Ipv4Address::write(Text &text) const
{
    char *end = text.data();
    for (int shift = 24; shift >= 0; shift -= 8) {
        // to_chars writes no leading zeros; four numbers of at most three digits plus three dots
        // fill at most the 15 characters of Text.
        end = std::to_chars(end, text.data() + text.size(), (value >> shift) & 0xFF).ptr;
        if (shift > 0)
            *end++ = '.';
    }
    // The view has no terminating zero; its length is just what was written.
    return QByteArrayView(text.data(), end - text.data());
}

std::optional<Ipv4Address> readAddress(QByteArrayView text)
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
            if (++digits > 3)
                return std::nullopt;
        }
        if (digits == 0 || value > 255)
            return std::nullopt;
        octets[index] = quint8(value);
    }
    if (position != text.size())
        return std::nullopt;
    return Ipv4Address::fromOctets(octets);
}

std::optional<Ipv4Address> readAddress(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    // Non-ASCII text is rejected first, so the Latin-1 conversion is exact.
    if (std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.unicode() > 0x7F; }))
        return std::nullopt;
    return readAddress(QByteArrayView(trimmed.toLatin1()));
}

} // namespace quenvo
