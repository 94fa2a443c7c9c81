/*
 * Works out the fixed addresses a batch gives its chosen displays, and proposes settings from what
 * they report. assignBatchAddresses validates start and mask through Subnet, gathers the taken
 * addresses, then walks up from the start to the subnet's last host collecting free ones.
 * proposeBatchSettings picks the subnet most chosen displays share, then the lowest address and
 * the most reported in-subnet gateway within it.
 */
#include "commissioning/batchaddresses.h"

#include "ipaddress/subnet.h"

#include <QHash>
#include <QSet>

namespace quenvo {

BatchAddresses assignBatchAddresses(const BatchSettings &settings, const QList<QByteArray> &chosen,
                                    const QList<DisplayRecord> &listed,
                                    const QList<Ipv4Address> &ownAddresses)
{
    BatchAddresses result;
    const std::optional<Subnet> subnet = Subnet::fromMask(settings.start, settings.mask);
    if (!subnet) {
        result.problem = BatchRangeProblem::MaskNotContiguous;
        return result;
    }
    if (!subnet->isUsableHost(settings.start)) {
        result.problem = BatchRangeProblem::StartNotUsable;
        return result;
    }
    const quint32 lastHost = subnet->hostRange()->second.value;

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
    for (quint32 address = settings.start.value; address <= lastHost; ++address) {
        if (result.addresses.size() == chosen.size())
            break;
        if (!taken.contains(address))
            result.addresses.append(Ipv4Address{address});
    }
    // With too few free addresses none are given and only their count is kept, so addresses stays
    // empty whenever problem is set.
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
        if (!display.ip || !display.mask || !Subnet::fromMask(*display.ip, *display.mask))
            continue;
        // The key holds the mask in its high 32 bits and the network in its low 32, so one network
        // under two masks counts as two subnets.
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
    // std::min lowers this to the lowest address in the subnet; the display that set bestSubnet
    // passes the filter below, so this value never survives.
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
        // Strictly greater keeps the first gateway met on a tie; with none in the subnet the
        // gateway stays as BatchSettings default-constructs it.
        if (count > bestGatewayCount) {
            bestGatewayCount = count;
            settings.gateway = *display.gateway;
        }
    }
    return settings;
}

} // namespace quenvo
