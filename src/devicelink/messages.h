#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quenvo {

// The request texts the program sends, as code page 936 bytes. Every line ends with
// CR LF, the last one included; there is no indentation and no terminating NUL.
QByteArray searchRequestText();
QByteArray restartRequestText();

// The search as it is broadcast: the search text in a frame for every display (no MAC).
QByteArray searchRequestFrame();

// What a set-parameters request carries for one display.
struct NetworkSettings
{
    QString deviceName;
    QString ipAddress;
    QString subnetMask;
    QString gateway;
    bool dhcp = false;
};

// The twelve lines of the set-parameters text, without line ends.
QStringList setParametersLines(const NetworkSettings &settings);

// Joins request lines, each followed by CR LF, and encodes them in code page 936.
QByteArray requestText(const QStringList &lines);

QByteArray setParametersText(const NetworkSettings &settings);

// A value written as the contents of a JSON string: quotation mark and backslash
// escaped, control characters as \u00XX so the message always stays valid JSON,
// everything else unchanged.
QString jsonStringContents(QStringView value);

} // namespace quenvo
