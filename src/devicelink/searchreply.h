#pragma once

#include "devicelink/localinterface.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace quenvo {

// A text of a reply longer than this many bytes is kept cut to it, marked at its end with
// "…", so that whatever a display sends, a listed row stays small.
inline constexpr qsizetype MaxReplyTextBytes = 256;

// What a display says about itself in answer to a search. Texts are code page 936 bytes
// exactly as the display sent them, but for one longer than MaxReplyTextBytes; a member the
// reply lacks is empty.
struct SearchReply
{
    QByteArray mac; // the six raw bytes of the frame header
    QByteArray name;
    QByteArray ip;
    QByteArray gateway;
    QByteArray model;
    QByteArray mask;
    // Only "1" (the string or the number) means on; none when the reply does not say.
    std::optional<bool> dhcp;
    // Not what the display sent: the laptop's interface the reply came in on, when the
    // receiver knows it.
    std::optional<LocalInterface> arrivedOn;
    // The name was cut: it is not the display's, so it must never be sent back to it as
    // the name to keep.
    bool nameCut = false;

    bool operator==(const SearchReply &) const = default;
};

// The command name of a search reply, "ReSearch", ASCII case ignored; nothing is trimmed.
bool isSearchReplyCommand(QByteArrayView command);

// Reads one received datagram: a search reply gives its contents, anything else nothing.
// A reply lacking "DevInfo" or some of its members still comes from a display with a MAC
// address and is read with those members empty.
std::optional<SearchReply> parseSearchReply(QByteArrayView datagram);

} // namespace quenvo
