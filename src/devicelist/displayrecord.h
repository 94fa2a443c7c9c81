#pragma once

#include "devicelink/searchreply.h"
#include "ipaddress/ipv4address.h"

#include <QByteArray>

#include <optional>

namespace quenvo {

// What a display reported, read once into values the rules work on: conflicts, the
// settings checks, the listings and the plan comparison read these, never a cell's text.
// An address the display did not report, or reported as something that is no address,
// is none.
struct DisplayRecord
{
    QByteArray mac;  // the six raw bytes of the frame header
    QByteArray name; // code page 936, as sent
    std::optional<Ipv4Address> ip;
    std::optional<Ipv4Address> mask;
    std::optional<Ipv4Address> gateway;
    std::optional<bool> dhcp; // none when the reply did not say
    QByteArray model;         // code page 936, as sent
    bool nameCut = false;     // the name was too long and is cut: never send it back

    bool operator==(const DisplayRecord &) const = default;
};

DisplayRecord displayRecord(const SearchReply &reply);

} // namespace quenvo
