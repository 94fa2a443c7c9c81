#pragma once

#include "devicelink/jsonreader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quenvo {

// A received datagram as a display reads it: the MAC in the header and the JSON text
// after it, decoded from code page 936.
struct ReceivedRequest
{
    qsizetype size = 0;
    QByteArray mac; // empty when the datagram is too short to carry one
    std::optional<JsonValue> json;
    std::optional<QString> command; // the text of "CMD", when there is one
};

ReceivedRequest readRequest(QByteArrayView datagram);

} // namespace quenvo
