#pragma once

#include "devicelist/displayrecord.h"
#include "ipaddress/ipv4address.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace quenvo {

// What a batch gives the displays chosen in the table: consecutive addresses from `start`
// up, one subnet mask and one gateway (0.0.0.0: none).
struct BatchSettings
{
    Ipv4Address start;
    Ipv4Address mask;
    Ipv4Address gateway;

    bool operator==(const BatchSettings &) const = default;
};

// Why a batch's addresses cannot be given at all.
enum class BatchRangeProblem
{
    MaskNotContiguous, // not a run of ones followed by zeros
    StartNotUsable,    // the start is no usable host of the subnet the mask makes
    TooFewAddresses,   // from the start to the subnet's last host there are not enough free ones
};

struct BatchAddresses
{
    // One address per chosen display, in the order given; empty when `problem` is set.
    QList<Ipv4Address> addresses;
    std::optional<BatchRangeProblem> problem;
    int freeCount = 0; // TooFewAddresses: how many free addresses the range holds
};

// The addresses a batch gives the displays `chosen` (raw MACs, in the table's order): from
// the start up, skipping every address a listed display outside the batch reports, the
// gateway and `ownAddresses` (this computer's), within the subnet's usable hosts.
BatchAddresses assignBatchAddresses(const BatchSettings &settings, const QList<QByteArray> &chosen,
                                    const QList<DisplayRecord> &listed,
                                    const QList<Ipv4Address> &ownAddresses);

// What the dialog proposes for displays `chosen`: the subnet they share (or most of them
// do), its gateway most of them report, and the lowest address among them as the start.
// None when no chosen display reports an address and a contiguous mask.
std::optional<BatchSettings> proposeBatchSettings(const QList<DisplayRecord> &chosen);

} // namespace quenvo
