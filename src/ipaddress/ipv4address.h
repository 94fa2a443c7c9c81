#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <compare>
#include <optional>

namespace quenvo {

// The four octets of an IPv4 address, first octet first: what the four fields of an
// address field hold.
using Octets = std::array<quint8, 4>;

// An IPv4 address, in host byte order.
//
// Reserved: 0.x.x.x ("this network"), 127.x.x.x (loopback), 224 to 239 (multicast) and
// everything from 240 up (the experimental block and the limited broadcast address). No
// display can usefully have one: it is neither given such an address nor is its page
// opened there. 240 to 254 belong here although a few systems route them: Windows, which
// most technicians carry, does not, so a display there could not be reached.
struct Ipv4Address
{
    // The ranges an address can be reserved for, in the order of the address space.
    enum class Reserved
    {
        None,
        ThisNetwork,
        Loopback,
        Multicast,
        Experimental, // 240 to 255.255.255.254
        Broadcast,    // 255.255.255.255
    };

    // Room for the longest dotted text, "255.255.255.255".
    using Text = std::array<char, 15>;

    quint32 value = 0;

    static constexpr Ipv4Address any() { return {0}; }
    static constexpr Ipv4Address localHost() { return {0x7F000001}; }
    static constexpr Ipv4Address broadcast() { return {0xFFFFFFFF}; }
    static constexpr Ipv4Address fromOctets(const Octets &octets)
    {
        return {quint32(octets[0]) << 24 | quint32(octets[1]) << 16 | quint32(octets[2]) << 8 |
                quint32(octets[3])};
    }

    constexpr Octets octets() const
    {
        return {quint8(value >> 24), quint8(value >> 16), quint8(value >> 8), quint8(value)};
    }

    Reserved reserved() const;
    bool isReserved() const { return reserved() != Reserved::None; }

    // Dotted decimal without leading zeros, e.g. "192.168.1.80": how the program writes an
    // address everywhere, to a display, a list, a log or a workbook.
    QString toString() const;
    // The same text in `text`, for a caller that writes many and allocates nothing.
    QByteArrayView write(Text &text) const;

    friend constexpr auto operator<=>(Ipv4Address, Ipv4Address) = default;
};

// An address read strictly: exactly four numbers of one to three decimal digits, 255 at
// most, leading zeros allowed, joined by dots, nothing before or after. Unlike an address
// field, which shows an unreadable part as 255, a display's reply, a plan or a command
// line must never turn into some other address: anything else is no address at all.
std::optional<Ipv4Address> readAddress(QByteArrayView text);
// The same for typed text, blanks around the whole ignored.
std::optional<Ipv4Address> readAddress(QStringView text);

} // namespace quenvo
