/*
 * Stores up to six MAC bytes, packed with their count, in one 64-bit key. It parses the three text
 * forms into that key and writes the key back as hexadecimal. Every other member reads the bytes
 * and the size out of the key.
 */
#include "ipaddress/macaddress.h"

#include <QRegularExpression>

namespace quenvo {

MacAddress::MacAddress(QByteArrayView bytes)
{
    const qsizetype size = std::min(bytes.size(), Size);
    // The count goes in the top byte and the bytes below it, last byte lowest: 0xAB 0xCD gives
    // 0x020000000000ABCD, so 00 and 00 00 keep different keys.
    m_key = quint64(size) << 56;
    for (qsizetype i = 0; i < size; ++i)
        m_key |= quint64(quint8(bytes[i])) << (8 * (size - 1 - i));
}

std::optional<MacAddress> MacAddress::fromText(QStringView text)
{
    // One separator throughout, or none at all.
    static const QRegularExpression form(QStringLiteral("^(?:[0-9A-Fa-f]{2}(?:-[0-9A-Fa-f]{2}){5}|"
                                                        "[0-9A-Fa-f]{2}(?::[0-9A-Fa-f]{2}){5}|"
                                                        "[0-9A-Fa-f]{12})$"));
    const QString trimmed = text.trimmed().toString();
    if (!form.match(trimmed).hasMatch())
        return std::nullopt;
    // The pattern allows exactly twelve hex digits, so fromHex, which skips the separators, yields
    // six bytes.
    return MacAddress(QByteArray::fromHex(trimmed.toLatin1()));
}

QByteArray MacAddress::bytes() const
{
    QByteArray result(size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < size(); ++i)
        result[i] = char(byte(i));
    return result;
}

QByteArray MacAddress::text() const
{
    Text text;
    return write(text).toByteArray();
}

QByteArrayView MacAddress::write(Text &text) const
{
    return writeHex(text, '-');
}

QByteArrayView MacAddress::writeDigits(Text &text) const
{
    return writeHex(text, '\0');
}

QByteArrayView MacAddress::writeHex(Text &text, char separator) const
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    char *out = text.data();
    for (qsizetype i = 0; i < size(); ++i) {
        // A separator of '\0' means none, as writeDigits asks.
        if (i > 0 && separator != '\0')
            *out++ = separator;
        *out++ = Hex[byte(i) >> 4];
        *out++ = Hex[byte(i) & 0xF];
    }
    return QByteArrayView(text.data(), out - text.data());
}

} // namespace quenvo
