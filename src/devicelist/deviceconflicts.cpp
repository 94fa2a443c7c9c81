#include "devicelist/deviceconflicts.h"

#include "ipaddress/macaddress.h"

namespace quenvo {

void DeviceConflicts::clear()
{
    m_firstMacByAddress.clear();
    m_sharedAddresses.clear();
    m_answered.clear();
    m_repeated.clear();
}

bool DeviceConflicts::add(QByteArrayView mac, std::optional<Ipv4Address> ip)
{
    if (mac.isEmpty())
        return false;
    const quint64 macKey = MacAddress(mac).key();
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
    } else if (*first != macKey) {
        QList<quint64> &macs = m_sharedAddresses[address];
        if (macs.isEmpty())
            macs.append(*first);
        if (!macs.contains(macKey)) {
            macs.append(macKey);
            changed = true;
        }
    }
    return changed;
}

bool DeviceConflicts::sharesAddress(QByteArrayView mac, std::optional<Ipv4Address> ip) const
{
    if (m_sharedAddresses.isEmpty() || mac.isEmpty() || !ip)
        return false;
    const auto shared = m_sharedAddresses.constFind(ip->value);
    // A display that shares an address is listed among its MACs; the list holds at least two.
    return shared != m_sharedAddresses.constEnd() && shared->contains(MacAddress(mac).key());
}

bool DeviceConflicts::answeredRepeatedly(QByteArrayView mac) const
{
    return !m_repeated.isEmpty() && !mac.isEmpty() && m_repeated.contains(MacAddress(mac).key());
}

} // namespace quenvo
