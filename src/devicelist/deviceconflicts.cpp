#include "devicelist/deviceconflicts.h"

#include <utility>

namespace quenvo {

namespace {

quint64 macNumber(QByteArrayView mac)
{
    quint64 number = 0;
    for (const char byte : mac)
        number = number << 8 | quint8(byte);
    return number;
}

} // namespace

void DeviceConflicts::clear()
{
    m_firstMacByAddress.clear();
    m_sharedAddresses.clear();
    m_repeated.clear();
    m_anyRepeated = false;
}

bool DeviceConflicts::add(QByteArrayView mac, std::optional<Ipv4Address> ip)
{
    if (mac.isEmpty())
        return false;
    const quint64 macKey = macNumber(mac);
    const auto answer = m_repeated.tryEmplace(macKey, 0);
    bool changed = !answer.inserted && !std::exchange(*answer.value, 1);
    m_anyRepeated = m_anyRepeated || changed;

    if (!ip)
        return changed;
    const quint32 address = ip->value;
    const auto first = m_firstMacByAddress.tryEmplace(address, macKey);
    if (!first.inserted && *first.value != macKey) {
        QList<quint64> &macs = m_sharedAddresses[address];
        if (macs.isEmpty())
            macs.append(*first.value);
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
    return shared != m_sharedAddresses.constEnd() && shared->contains(macNumber(mac));
}

bool DeviceConflicts::answeredRepeatedly(QByteArrayView mac) const
{
    if (!m_anyRepeated || mac.isEmpty())
        return false;
    const quint8 *repeated = m_repeated.find(macNumber(mac));
    return repeated && *repeated;
}

} // namespace quenvo
