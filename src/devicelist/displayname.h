#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace quenvo {

// What a display keeps of its name: 64 bytes of code page 936.
constexpr qsizetype DisplayNameBytes = 64;

enum class DisplayNameProblem
{
    None,
    // A character code page 936 has no code for: the display would show "?".
    NotStorable,
    // Longer than DisplayNameBytes: the display may cut it.
    TooLong,
};

DisplayNameProblem displayNameProblem(QStringView name);

// A display as messages name it: its name, as it reported it in code page 936 with its
// white space simplified, and its raw MAC as text: "1号梯（00-1A-2B-3C-4D-5E）", the MAC
// alone for a display without a name.
QString displayLabel(QByteArrayView name, QByteArrayView mac);

} // namespace quenvo
