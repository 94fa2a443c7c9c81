#include "commissioning/batchaddresses.h"

#include <QHash>
#include <QSet>

#include <bit>

namespace quenvo {

namespace {

bool contiguous(quint32 mask)
{
    return mask != 0 && std::countl_one(mask) + std::countr_zero(mask) == 32;
}

// The first and last usable host of the subnet; a /31 link has two hosts, a /32 one.
std::pair<quint32, quint32> usableHosts(quint32 address, quint32 mask)
{
    const quint32 network = address & mask;
    const quint32 broadcast = network | ~mask;
    if (std::countl_one(mask) >= 31)
        return {network, broadcast};
    return {network + 1, broadcast - 1};
}

} // namespace

BatchAddresses assignBatchAddresses(const BatchSettings &settings, const QList<QByteArray> &chosen,
                                    const QList<DisplayRecord> &listed,
                                    const QList<Ipv4Address> &ownAddresses)
{
    BatchAddresses result;
    const quint32 mask = settings.mask.value;
    if (!contiguous(mask)) {
        result.problem = BatchRangeProblem::MaskNotContiguous;
        return result;
    }
    const auto [firstHost, lastHost] = usableHosts(settings.start.value, mask);
    if (settings.start.value < firstHost || settings.start.value > lastHost) {
        result.problem = BatchRangeProblem::StartNotUsable;
        return result;
    }

    // A display of the batch gives its address up, so another one of the batch may take it.
    const QSet<QByteArray> inBatch(chosen.cbegin(), chosen.cend());
    QSet<quint32> taken;
    for (const DisplayRecord &display : listed) {
        if (display.ip && !inBatch.contains(display.mac))
            taken.insert(display.ip->value);
    }
    taken.insert(settings.gateway.value);
    for (const Ipv4Address own : ownAddresses)
        taken.insert(own.value);

    result.addresses.reserve(chosen.size());
    // 64 bits, so that a range ending at 255.255.255.255 ends the loop.
    for (quint64 address = settings.start.value; address <= lastHost; ++address) {
        if (result.addresses.size() == chosen.size())
            break;
        if (!taken.contains(quint32(address)))
            result.addresses.append(Ipv4Address{quint32(address)});
    }
    if (result.addresses.size() < chosen.size()) {
        result.freeCount = int(result.addresses.size());
        result.addresses.clear();
        result.problem = BatchRangeProblem::TooFewAddresses;
    }
    return result;
}

std::optional<BatchSettings> proposeBatchSettings(const QList<DisplayRecord> &chosen)
{
    // The subnet most chosen displays are in, the first one met on a tie.
    QHash<quint64, int> subnetCounts;
    std::optional<quint64> bestSubnet;
    for (const DisplayRecord &display : chosen) {
        if (!display.ip || !display.mask || !contiguous(display.mask->value))
            continue;
        const quint64 subnet = quint64(display.mask->value) << 32 | (display.ip->value & display.mask->value);
        const int count = ++subnetCounts[subnet];
        if (!bestSubnet || count > subnetCounts.value(*bestSubnet))
            bestSubnet = subnet;
    }
    if (!bestSubnet)
        return std::nullopt;

    BatchSettings settings;
    settings.mask = Ipv4Address{quint32(*bestSubnet >> 32)};
    const quint32 network = quint32(*bestSubnet);
    settings.start = Ipv4Address::broadcast();
    QHash<quint32, int> gatewayCounts;
    int bestGatewayCount = 0;
    for (const DisplayRecord &display : chosen) {
        if (!display.ip || display.mask != settings.mask ||
            (display.ip->value & settings.mask.value) != network)
            continue;
        settings.start = std::min(settings.start, *display.ip);
        // Only a gateway inside the subnet can be reached; 0.0.0.0 is no gateway.
        if (!display.gateway || display.gateway->value == 0 ||
            (display.gateway->value & settings.mask.value) != network)
            continue;
        const int count = ++gatewayCounts[display.gateway->value];
        if (count > bestGatewayCount) {
            bestGatewayCount = count;
            settings.gateway = *display.gateway;
        }
    }
    return settings;
}

} // namespace quenvo
