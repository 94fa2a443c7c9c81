#pragma once

#include <QString>

#include <optional>

namespace quenvo {

// The warning to show when the system granted a smaller receive queue than was asked
// for, with the one-line fix; none when the request was granted. `granted` is as the
// system reports it: Linux reports twice what it holds for datagrams, so a request
// granted in full reads as twice the request.
std::optional<QString> receiveQueueWarning(int requested, int granted);

// What the window says when `dropped` replies were lost during a search because the
// receive queue was full: the list is incomplete, search again, and the lasting fix, a
// system cap that grants `queueRequest` bytes.
QString droppedRepliesNotice(qint64 dropped, int queueRequest);

} // namespace quenvo
