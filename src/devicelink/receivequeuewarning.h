#pragma once

#include <QString>

#include <optional>

namespace quenvo {

// The warning to show when the system granted a smaller receive queue than was asked
// for, with the one-line fix; none when the request was granted. `granted` is as the
// system reports it: Linux reports twice what it holds for datagrams, so a request
// granted in full reads as twice the request.
std::optional<QString> receiveQueueWarning(int requested, int granted);

} // namespace quenvo
