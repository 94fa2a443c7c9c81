#pragma once

#include "ipaddress/ipv4address.h"

#include <QByteArrayView>
#include <QHash>
#include <QSet>

#include <optional>

namespace quenvo {

// Where the replies of one search disagree: an IP address that displays with different MAC
// addresses report, and a MAC address that answered more than once. Kept up to date reply by
// reply with a couple of hash look-ups, so that listing a building's worth of displays costs
// no more than reading their replies. The window's marks and the command line's listing
// both ask here.
class DeviceConflicts final
{
public:
    // A note of a shared address names this many of the other displays and counts the rest:
    // forty displays on one factory address would fill the screen.
    static constexpr qsizetype NamedDisplays = 3;

    void clear();

    // Records a listed reply by its raw MAC bytes and IP address (none where the reply's
    // text is no address: it shares nothing). Addresses are compared as numbers, so
    // "192.168.001.010" and "192.168.1.10" are one address. True when it makes a conflict
    // that was not there before, which changes the marking of replies listed earlier too.
    bool add(QByteArrayView mac, std::optional<Ipv4Address> ip);

    // The display with this MAC reported `ip`, and so did another display.
    bool sharesAddress(QByteArrayView mac, std::optional<Ipv4Address> ip) const;
    // How many other displays report the address that this MAC shares; 0 when it shares none.
    qsizetype othersWithAddress(QByteArrayView mac, std::optional<Ipv4Address> ip) const;
    // This MAC answered more than once.
    bool answeredRepeatedly(QByteArrayView mac) const;
    bool marks(QByteArrayView mac, std::optional<Ipv4Address> ip) const
    {
        return answeredRepeatedly(mac) || sharesAddress(mac, ip);
    }

private:
    // MACs by MacAddress::key().
    QHash<quint32, quint64> m_firstMacByAddress;
    // Each display (address, MAC) of an address that more than one MAC reports, and how
    // many there are of each such address: rare, but thousands on one factory address must
    // not make a look-up slow.
    QSet<std::pair<quint32, quint64>> m_sharing;
    QHash<quint32, qsizetype> m_sharingCount;
    // Every MAC that answered, and those that answered more than once (rare): sets of
    // numbers cost less than a count beside each.
    QSet<quint64> m_answered;
    QSet<quint64> m_repeated;
};

} // namespace quenvo
