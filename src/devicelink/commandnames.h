#pragma once

#include <QByteArrayView>

#include <optional>

namespace quenvo {

// The commands the program recognises in received datagrams.
enum class TMyStrSel
{
    ReSearch,
};

// The member whose name has the same length as `command` and agrees with it letter by
// letter, ASCII case ignored; nothing is trimmed.
std::optional<TMyStrSel> MatchCommand(QByteArrayView command);

} // namespace quenvo
