/*
 * Turns one --device description into a SimulatedDevice. It splits the text on commas, reads each
 * item as key=value and overrides only the named fields of the given defaults. The first bad item
 * ends the parse with its reason, and the partly built device is dropped.
 */
#include "deviceoption.h"

#include "ipaddress/macaddress.h"

#include <QHostAddress>

namespace quenvo {

namespace {

// Rejects text that does not parse as an address and any IPv6 address.
bool isIpv4(QStringView text)
{
    QHostAddress address;
    return address.setAddress(text.toString()) && address.protocol() == QAbstractSocket::IPv4Protocol;
}

// "\xHH" as the character U+00HH, "\\" as one backslash: a name can then hold what no
// command line can carry (a zero byte) or would trim (a line break at its end).
QString unescaped(const QString &value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QStringView rest = QStringView(value).sliced(i);
        bool ok = false;
        // The escape needs both hex digits present, and anything that fails to parse as hex is
        // copied as it stands. For example, "a\x0Ab" gives a, U+000A, b.
        const ushort code =
            rest.startsWith(u"\\x") && rest.size() >= 4 ? rest.sliced(2, 2).toUShort(&ok, 16) : 0;
        if (ok) {
            text += QChar(code);
            // Together with the loop's ++i, this skips all four characters of \xHH.
            i += 3;
        } else if (rest.startsWith(u"\\\\")) {
            text += u'\\';
            ++i;
        } else {
            text += value[i];
        }
    }
    return text;
}

} // namespace

std::variant<SimulatedDevice, QString> parseDeviceOption(QStringView description, SimulatedDevice defaults)
{
    SimulatedDevice device = std::move(defaults);
    // Empty items are skipped, so stray or trailing commas do no harm. Splitting happens before
    // unescaping, so a comma inside a name must be written \x2C.
    for (QStringView item : description.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(u'=');
        if (equals < 0)
            return QStringLiteral("\"%1\" is not key=value").arg(item);
        const QStringView key = item.first(equals).trimmed();
        // The value runs from the first '=' to the end, so it may itself contain '='. Trimming
        // removes outer spaces from names, which \x20 can keep.
        const QString value = item.sliced(equals + 1).trimmed().toString();

        // A key given twice takes its last value.
        if (key == u"name") {
            device.name = unescaped(value);
        } else if (key == u"mac") {
            const std::optional<MacAddress> mac = MacAddress::fromText(value);
            if (!mac)
                return QStringLiteral("\"%1\" is no MAC address like 00-1A-2B-3C-4D-5E").arg(value);
            device.mac = mac->bytes();
        } else if (key == u"ip" || key == u"mask" || key == u"gw") {
            if (!isIpv4(value))
                return QStringLiteral("%1 \"%2\" is no dotted-decimal IPv4 address").arg(key, value);
            (key == u"ip" ? device.ip : key == u"mask" ? device.mask : device.gateway) = value;
        } else if (key == u"dhcp") {
            if (value != u"0" && value != u"1")
                return QStringLiteral("dhcp must be 0 or 1, not \"%1\"").arg(value);
            device.dhcp = value == u"1";
        } else if (key == u"model") {
            // The model is taken as written, without any check.
            device.model = value;
        } else {
            return QStringLiteral("unknown key \"%1\" (known: name, mac, ip, mask, gw, dhcp, model)")
                .arg(key);
        }
    }
    return device;
}

} // namespace quenvo
