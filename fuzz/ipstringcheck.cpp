#include "ipstringcheck.h"

#include "ipaddress/octetrules.h"
#include "ui/ipedit.h"
#include "ui/ipfieldedit.h"

namespace quenvo {

QString IPStringInput(QByteArrayView bytes)
{
    if (bytes.isEmpty() || bytes.front() != '\0')
        return QString::fromUtf8(bytes);
    const QByteArrayView units = bytes.sliced(1);
    QString text(units.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(quint8(units[2 * i]) | quint8(units[2 * i + 1]) << 8));
    return text;
}

std::optional<QString> CheckIPStringWriting(TIPEdit &edit, const QString &text)
{
    const QString before = edit.IPString();
    edit.SetIPString(text);
    const QString after = edit.IPString();

    const std::optional<Octets> octets = ParseIPString(text);
    const QString expected = octets ? FormatIPString(*octets) : before;
    if (after != expected)
        return QStringLiteral("IPString reads \"%1\" instead of \"%2\"").arg(after, expected);
    const QStringList parts = after.split(u'.');
    for (int i = 0; i < TIPEdit::FieldCount; ++i) {
        if (edit.Fields(i)->text() != parts.value(i))
            return QStringLiteral("field %1 shows \"%2\" while the address is \"%3\"")
                .arg(QString::number(i), edit.Fields(i)->text(), after);
    }
    if (edit.Error())
        return QStringLiteral("writing IPString left the control in error");

    edit.SetIPString(after);
    if (edit.IPString() != after)
        return QStringLiteral("writing back \"%1\" gives \"%2\"").arg(after, edit.IPString());
    return std::nullopt;
}

} // namespace quenvo
