#pragma once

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

} // namespace quenvo
