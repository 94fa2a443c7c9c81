#pragma once

#include "devicelist/displayrecord.h"
#include "ipaddress/ipv4address.h"

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QString>

#include <optional>

namespace quenvo {

// What one display is asked to take: every value left out keeps what it reports now. The
// window's 修改 is a list of one; a batch or a plan is a list of many.
struct DisplayChange
{
    QByteArray mac; // the six raw bytes
    std::optional<Ipv4Address> ip;
    std::optional<Ipv4Address> mask;
    std::optional<Ipv4Address> gateway; // 0.0.0.0: no gateway
    std::optional<QString> name;
    // false: a fixed address; true: the display takes its address from a DHCP server. Left
    // out, a display on DHCP keeps DHCP (and a change of its addresses is refused), any
    // other display, one that reported no DHCP value included, is sent "0".
    std::optional<bool> dhcp;
    bool force = false; // the row's own override of every problem that can be overridden
    int line = 0;       // the plan line or table row it comes from, for messages; 0: none
};

// Something that stands in the way of one change, with what it concerns.
struct ChangeProblem
{
    enum class Kind
    {
        // Never overridden: without them the run cannot work or would break the network.
        NotListed,            // no listed display has the MAC: it did not answer the search
        MacTwice,             // the list names the display twice
        SameAddressTwice,     // another change gives the same address (otherLine, otherMac)
        OwnAddress,           // the address is one of this computer's own
        DhcpNotGiven,         // the display is on DHCP and the change gives it addresses but no DHCP value
        IncompleteAddress,    // a fixed address without an IP or a mask (the display reported none)
        NameNotStorable,      // the name has characters a display cannot store (code page 936)
        NameCut,              // the listed name was cut, and the change would send it back as it is
                              // Overridden by CheckOptions::allowConflict or the change's force.
        AddressInUse,         // a listed display that keeps its address has it (otherMac)
                              // Overridden by CheckOptions::allowUnusual or the change's force.
        NotUsableHost,        // no usable host of its subnet (see Subnet)
        ReservedAddress,      // reserved (see Ipv4Address): 0.x, 127.x, 224 and above
        MaskNotContiguous,    // not a run of ones followed by zeros
        GatewayOutsideSubnet, // a gateway other than 0.0.0.0 the display cannot reach directly
        GatewayIsAddress,     // the gateway is the display's own address
    };
    // What lets a problem through, if anything.
    enum class Override
    {
        None, // the change is refused
        AllowConflict,
        AllowUnusual,
        RowForce,
    };

    Kind kind = Kind::NotListed;
    Override overriddenBy = Override::None;
    std::optional<Ipv4Address> address; // the address concerned, where there is one
    QByteArray otherMac;                // AddressInUse, SameAddressTwice: the other display
    int otherLine = 0;                  // SameAddressTwice: the other change's line, when it has one

    bool blocks() const { return overriddenBy == Override::None; }
    // Whether anything can override this kind at all.
    static bool overridable(Kind kind);
    // English, for the command line and the change log, e.g. "the IP 10.0.0.5 is in use by
    // 00-1A-2B-3C-4D-5E"; the window words its own.
    QString text() const;
    // A fixed English keyword per kind, e.g. "address-in-use", for the change log.
    static QString keyword(Kind kind);
};

// What a check may let through and what it must know of the computer it runs on.
struct CheckOptions
{
    bool allowConflict = false; // AddressInUse
    bool allowUnusual = false;  // NotUsableHost … GatewayIsAddress
    // This computer's own addresses: a display given one of them would take the
    // computer's place on the network.
    QList<Ipv4Address> ownAddresses;
};

// One change beside what its display reports now.
struct CheckedChange
{
    DisplayChange change;
    std::optional<DisplayRecord> current; // none: no listed display has the MAC
    DisplayRecord target;                 // what the display is to report once it took the change
    QList<ChangeProblem> problems;        // overridden ones included, for the preview and the dry run

    // Whether it may be sent: no problem left that blocks it.
    bool maySend() const;
    // Whether the target differs from what the display reports; a change that does not is
    // confirmed at once without being sent.
    bool changesSomething() const;
};

// The one rule set of every change, for the window's preview, the dry run and the run
// itself: each change of `changes`, in their order, beside the last record of its MAC in
// `listed`, every problem marked. Runs in O(n log n) in the number of listed displays and
// changes. A display changed by another change of the list is no conflict (two displays
// may swap addresses); one that keeps its address, because it is not changed, keeps it or
// its change is refused, is.
QList<CheckedChange> checkChanges(const QList<DisplayRecord> &listed, const QList<DisplayChange> &changes,
                                  const CheckOptions &options);

// The values a change asks of a display, as its report shows them.
enum class ReportedValue
{
    Ip = 0x1,
    Mask = 0x2,
    Gateway = 0x4,
    Dhcp = 0x8,
    Name = 0x10,
};
Q_DECLARE_FLAGS(ReportedValues, ReportedValue)
Q_DECLARE_OPERATORS_FOR_FLAGS(ReportedValues)

// The values of a report that are not what `target` asks: for a switch to DHCP the DHCP
// flag and the name alone, else address, mask, gateway (none and 0.0.0.0 alike), name
// and a DHCP flag that is off or not reported.
ReportedValues valuesNotShown(const DisplayRecord &report, const DisplayRecord &target);

// Whether a report shows what `target` asks.
inline bool reportShows(const DisplayRecord &report, const DisplayRecord &target)
{
    return !valuesNotShown(report, target);
}

} // namespace quenvo
