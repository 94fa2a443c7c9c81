/*
 * Keeps two conflict records up to date reply by reply: the MACs that answered twice, and the
 * addresses that more than one MAC reported. Each check is a few hash look-ups.
 */
#include "devicelist/deviceconflicts.h"

#include "ipaddress/macaddress.h"

namespace quenvo {

void DeviceConflicts::clear()
{
    m_firstMacByAddress.clear();
    m_sharing.clear();
    m_sharingCount.clear();
    m_answered.clear();
    m_repeated.clear();
}

bool DeviceConflicts::add(QByteArrayView mac, std::optional<Ipv4Address> ip)
{
    if (mac.isEmpty())
        return false;
    const quint64 macKey = MacAddress(mac).key();
    // When inserting the MAC does not grow the set, the set already held it, so this reply is a
    // repeat. Only the first repeat changes the marking.
    const qsizetype answered = m_answered.size();
    m_answered.insert(macKey);
    bool changed = false;
    if (m_answered.size() == answered && !m_repeated.contains(macKey)) {
        m_repeated.insert(macKey);
        changed = true;
    }

    if (!ip)
        return changed;
    const quint32 address = ip->value;
    const auto first = m_firstMacByAddress.constFind(address);
    if (first == m_firstMacByAddress.constEnd()) {
        m_firstMacByAddress.insert(address, macKey);
        return changed;
    }
    if (*first == macKey || m_sharing.contains({address, macKey}))
        return changed;
    // The first time a second MAC reports the address, the first MAC joins the sharing set as
    // well. With two MACs on one address the count is 2.
    qsizetype &sharing = m_sharingCount[address];
    if (sharing == 0) {
        m_sharing.insert({address, *first});
        sharing = 1;
    }
    m_sharing.insert({address, macKey});
    ++sharing;
    return true;
}

bool DeviceConflicts::sharesAddress(QByteArrayView mac, std::optional<Ipv4Address> ip) const
{
    return !m_sharing.isEmpty() && !mac.isEmpty() && ip &&
           m_sharing.contains({ip->value, MacAddress(mac).key()});
}

qsizetype DeviceConflicts::othersWithAddress(QByteArrayView mac, std::optional<Ipv4Address> ip) const
{
    // The count includes this MAC, hence the minus one: three MACs on one address give 2 others
    // each.
    return sharesAddress(mac, ip) ? m_sharingCount.value(ip->value) - 1 : 0;
}

bool DeviceConflicts::answeredRepeatedly(QByteArrayView mac) const
{
    return !m_repeated.isEmpty() && !mac.isEmpty() && m_repeated.contains(MacAddress(mac).key());
}

} // namespace quenvo
