#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quenvo {

// The request texts the program sends, as code page 936 bytes. Every line ends with
// CR LF, the last one included; there is no indentation and no terminating NUL.
QByteArray SearchRequestText();
QByteArray RestartRequestText();

// What a set-parameters request carries for one display.
struct NetworkSettings
{
    QString deviceName;
    QString ipAddress;
    QString subnetMask;
    QString gateway;
    bool dhcp = false;
};

// The line numbers of the set-parameters text that carry the settings; the other lines
// are fixed.
inline constexpr int FirstSettingsLine = 4;
inline constexpr int LastSettingsLine = 8;

// The twelve lines of the set-parameters text, without line ends.
QStringList SetParametersLines(const NetworkSettings &settings);
// Lines 4 to 8 of that text, for rewriting a text held elsewhere.
QStringList SetParametersSettingsLines(const NetworkSettings &settings);

// Joins request lines, each followed by CR LF, and encodes them in code page 936.
QByteArray RequestText(const QStringList &lines);

QByteArray SetParametersText(const NetworkSettings &settings);

// A value written as the contents of a JSON string: quotation mark and backslash
// escaped, control characters as \u00XX so the message always stays valid JSON,
// everything else unchanged.
QString JsonStringContents(QStringView value);

} // namespace quenvo
