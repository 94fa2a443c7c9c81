#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace quenvo {

// What a display says about itself in answer to a search. Texts are code page 936 bytes
// exactly as the display sent them; a member the reply lacks is empty.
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

    bool operator==(const SearchReply &) const = default;
};

// The command name of a search reply, "ReSearch", ASCII case ignored; nothing is trimmed.
bool isSearchReplyCommand(QByteArrayView command);

// Reads one received datagram: a search reply gives its contents, anything else nothing.
// A reply lacking "DevInfo" or some of its members still comes from a display with a MAC
// address and is read with those members empty.
std::optional<SearchReply> parseSearchReply(QByteArrayView datagram);

} // namespace quenvo
