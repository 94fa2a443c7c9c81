/*
 * Builds the texts of the requests sent to displays. Each is a list of lines that requestText
 * joins with CR LF and encodes as code page 936. The search text is also wrapped in a device frame
 * with no MAC. Every settings value in the set-parameters text passes through jsonStringContents
 * so that it stays inside its JSON string.
 */
#include "devicelink/messages.h"

#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"

namespace quenvo {

QByteArray searchRequestText()
{
    return requestText({QStringLiteral(R"({"CMD":" **Searchnode"})")});
}

QByteArray restartRequestText()
{
    return requestText({QStringLiteral(R"({"CMD":" ReStart"})")});
}

QByteArray searchRequestFrame()
{
    return buildDeviceFrame({}, searchRequestText());
}

QString jsonStringContents(QStringView value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (QChar c : value) {
        if (c == u'"' || c == u'\\') {
            escaped += u'\\';
            escaped += c;
        } else if (c.unicode() < 0x20) {
            static constexpr char hexDigits[] = "0123456789ABCDEF";
            escaped += u"\\u00";
            escaped += QLatin1Char(hexDigits[c.unicode() >> 4]);
            escaped += QLatin1Char(hexDigits[c.unicode() & 0xF]);
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Writes "name":"value" and a comma, except for the last member, so the object ends without a
// trailing comma.
static QString member(const char *name, const QString &value, bool last = false)
{
    return QStringLiteral("\"%1\":\"%2\"%3")
        .arg(QLatin1String(name), jsonStringContents(value), last ? u"" : u",");
}

QStringList setParametersLines(const NetworkSettings &settings)
{
    // The model member is always the same fixed text, and DHCP is sent as the string "1" or "0".
    return {
        QStringLiteral("{"),
        QStringLiteral(R"("CMD":"SetDevInfo",)"),
        QStringLiteral(R"("DevInfo":)"),
        QStringLiteral("{"),
        member("DevName", settings.deviceName),
        member("DevIP", settings.ipAddress),
        member("DevMGW", settings.subnetMask),
        member("GATE", settings.gateway),
        member("DHCP", settings.dhcp ? QStringLiteral("1") : QStringLiteral("0")),
        member("DevType", QStringLiteral("KRM-PWX"), true),
        QStringLiteral("}"),
        QStringLiteral("}"),
    };
}

QByteArray requestText(const QStringList &lines)
{
    QString text;
    // Every line gets CR LF, the last one included, so the lines "a" and "b" give "a\r\nb\r\n".
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return Cp936::encode(text);
}

QByteArray setParametersText(const NetworkSettings &settings)
{
    return requestText(setParametersLines(settings));
}

} // namespace quenvo
