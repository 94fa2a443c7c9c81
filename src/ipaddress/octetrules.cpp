/*
 * Holds the octet rules an address field follows. They cover reading an octet's text, reading a
 * whole dotted address leniently and formatting it. They also decide what a field does with new
 * text and when it passes the focus on.
 */
#include "ipaddress/octetrules.h"

namespace quenvo {

std::optional<quint8> octetFromText(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Digits never lower the value, so stopping here also keeps long texts from overflowing.
        if (value > MaxOctet)
            return std::nullopt;
    }
    return quint8(value);
}

quint8 readOctet(QStringView &rest)
{
    const qsizetype dot = rest.indexOf(u'.');
    const QStringView text = dot < 0 ? rest : rest.first(dot);
    // Example: "192.168" reads 192 and leaves ".168" for skipDot.
    if (dot >= 0)
        rest = rest.sliced(dot);
    return octetFromText(text).value_or(MaxOctet);
}

bool skipDot(QStringView &rest)
{
    if (!rest.startsWith(u'.'))
        return false;
    rest = rest.sliced(1);
    return true;
}

std::optional<Octets> parseIpString(QStringView text)
{
    Octets octets{};
    for (std::size_t i = 0; i < octets.size(); ++i) {
        octets[i] = readOctet(text);
        // Only the three dots between parts are required: "1.2.3" fails at its missing third dot,
        // while in "1.2.3.4.5" the last read leaves ".5" unread.
        if (i + 1 < octets.size() && !skipDot(text))
            return std::nullopt;
    }
    return octets;
}

QString formatIpString(const Octets &octets, bool inError)
{
    if (inError)
        return QString::number(MaxOctet);
    return Ipv4Address::fromOctets(octets).toString();
}

FieldTextDecision decideFieldText(QStringView text, quint8 octetValue)
{
    using Action = FieldTextDecision::Action;
    if (text.isEmpty())
        return {Action::KeepValue};
    const std::optional<quint8> octet = octetFromText(text);
    if (!octet)
        return {Action::Reject};
    // changed compares against the field's current value, so typing "010" over 10 stores 10 as
    // unchanged.
    return {Action::Store, *octet, *octet != octetValue};
}

bool completesField(QStringView text, int caretColumn, bool inError)
{
    return !inError && text.size() == 3 && caretColumn == 3;
}

} // namespace quenvo
