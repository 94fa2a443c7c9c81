/*
 * Turns arbitrary bytes into an address text, writes it as the control's ipString and checks what
 * the control then holds. ipStringInput chooses UTF-8 or raw UTF-16 code units by the first byte.
 * checkIpStringWriting compares the result with parseIpString and formatIpString, then with each
 * field's text, then writes the result back to see that it stays put.
 */
#include "ipstringcheck.h"

#include "ipaddress/octetrules.h"
#include "ui/ipaddressedit.h"
#include "ui/ipoctetedit.h"

namespace quenvo {

QString ipStringInput(QByteArrayView bytes)
{
    if (bytes.isEmpty() || bytes.front() != '\0')
        return QString::fromUtf8(bytes);
    const QByteArrayView units = bytes.sliced(1);
    // An odd byte after the zero marker is dropped, and each unit is taken low byte first: the
    // bytes 00 41 00 42 leave three bytes, so the text is one unit, 'A'.
    QString text(units.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(quint8(units[2 * i]) | quint8(units[2 * i + 1]) << 8));
    return text;
}

std::optional<QString> checkIpStringWriting(IpAddressEdit &edit, const QString &text)
{
    const QString before = edit.ipString();
    edit.setIpString(text);
    const QString after = edit.ipString();

    const std::optional<Octets> octets = parseIpString(text);
    // A text that does not parse must leave the address exactly as it read before the write.
    const QString expected = octets ? formatIpString(*octets) : before;
    if (after != expected)
        return QStringLiteral("ipString reads \"%1\" instead of \"%2\"").arg(after, expected);
    // QStringList::value gives an empty string past the last part, so a field with no matching
    // part must show nothing.
    const QStringList parts = after.split(u'.');
    for (int i = 0; i < IpAddressEdit::FieldCount; ++i) {
        if (edit.field(i)->text() != parts.value(i))
            return QStringLiteral("field %1 shows \"%2\" while the address is \"%3\"")
                .arg(QString::number(i), edit.field(i)->text(), after);
    }
    if (edit.hasError())
        return QStringLiteral("writing ipString left the control in error");

    // Writing the formatted address again must be a fixed point.
    edit.setIpString(after);
    if (edit.ipString() != after)
        return QStringLiteral("writing back \"%1\" gives \"%2\"").arg(after, edit.ipString());
    return std::nullopt;
}

} // namespace quenvo
