/*
 * Checks planned display changes against the displays that answered, and gives each change its
 * list of problems, some marked as overridden. ChangeChecker runs three passes that build on each
 * other: each change alone (report found, MAC repeated, name, DHCP, address values), then pairs of
 * changes giving one fixed address, then changes onto an address a display keeps. add() decides,
 * from the options and a row's force flag, which problems are overridden. The ChangeProblem
 * methods give each kind its text and keyword, and valuesNotShown compares a report with a target.
 */
#include "commissioning/changecheck.h"

#include "devicelink/codepage936.h"
#include "ipaddress/addresschecks.h"
#include "ipaddress/macaddress.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace quenvo {

namespace {

using Kind = ChangeProblem::Kind;

// Maps each address-check problem onto the ChangeProblem kind of the same name; the return after
// the switch only answers a value outside the enum.
Kind problemKind(AddressProblem problem)
{
    switch (problem) {
    case AddressProblem::NotUsableHost:
        return Kind::NotUsableHost;
    case AddressProblem::ReservedAddress:
        return Kind::ReservedAddress;
    case AddressProblem::MaskNotContiguous:
        return Kind::MaskNotContiguous;
    case AddressProblem::GatewayOutsideSubnet:
        return Kind::GatewayOutsideSubnet;
    case AddressProblem::GatewayIsAddress:
        return Kind::GatewayIsAddress;
    }
    return Kind::NotUsableHost;
}

// The reverse of problemKind for the five address kinds; any other kind falls to NotUsableHost,
// and text() calls it only with those five.
AddressProblem addressProblem(Kind kind)
{
    switch (kind) {
    case Kind::ReservedAddress:
        return AddressProblem::ReservedAddress;
    case Kind::MaskNotContiguous:
        return AddressProblem::MaskNotContiguous;
    case Kind::GatewayOutsideSubnet:
        return AddressProblem::GatewayOutsideSubnet;
    case Kind::GatewayIsAddress:
        return AddressProblem::GatewayIsAddress;
    default:
        return AddressProblem::NotUsableHost;
    }
}

// Every kind declared from NotUsableHost on counts as an address kind, so the enum's order decides
// what allowUnusual and a row's force may override.
bool isAddressKind(Kind kind)
{
    return kind >= Kind::NotUsableHost;
}

// A missing gateway becomes Ipv4Address::any(), so a report without one and a target set to any()
// compare equal.
Ipv4Address gatewayOrNone(const std::optional<Ipv4Address> &gateway)
{
    return gateway.value_or(Ipv4Address::any());
}

QString macString(const QByteArray &mac)
{
    return QString::fromLatin1(MacAddress(mac).text());
}

ChangeProblem problemOf(Kind kind, std::optional<Ipv4Address> address = std::nullopt,
                        QByteArray otherMac = {}, int otherLine = 0)
{
    ChangeProblem problem;
    problem.kind = kind;
    problem.address = address;
    problem.otherMac = std::move(otherMac);
    problem.otherLine = otherLine;
    return problem;
}

// The checks of one run, in the order they build on each other.
class ChangeChecker
{
public:
    // Indexes the reports by MAC, a later report of one MAC replacing an earlier, and this
    // computer's addresses as plain values.
    ChangeChecker(const QList<DisplayRecord> &listed, const QList<DisplayChange> &changes,
                  const CheckOptions &options)
        : m_changes(changes), m_options(options)
    {
        for (const DisplayRecord &record : listed)
            m_currentByMac.insert(record.mac, record);
        for (Ipv4Address own : options.ownAddresses)
            m_ownAddresses.insert(own.value);
    }

    // Each change in order gets its report, a target, checks for a missing report and a repeated
    // MAC, then its own values; the cross-change passes need all of m_checked, and the
    // address-in-use pass comes last because it reads which changes the others refused.
    QList<CheckedChange> run()
    {
        m_checked.reserve(m_changes.size());
        QHash<QByteArray, qsizetype> firstChangeOfMac;
        for (qsizetype i = 0; i < m_changes.size(); ++i) {
            const DisplayChange &change = m_changes[i];
            CheckedChange checked{change, std::nullopt, {}, {}};
            if (const auto found = m_currentByMac.constFind(change.mac); found != m_currentByMac.cend())
                checked.current = *found;
            checked.target = target(checked);
            if (!checked.current)
                add(checked, problemOf(Kind::NotListed));
            // Only later changes of a MAC get MacTwice, naming the first one's line; the first
            // change is not flagged by it.
            if (const auto earlier = firstChangeOfMac.constFind(change.mac);
                earlier != firstChangeOfMac.cend())
                add(checked, problemOf(Kind::MacTwice, std::nullopt, {}, m_changes[*earlier].line));
            else
                firstChangeOfMac.insert(change.mac, i);
            checkOwnValues(checked);
            m_checked.append(std::move(checked));
        }
        checkSameAddressTwice();
        checkAddressesInUse();
        // m_checked is moved out, so a checker gives its result once.
        return std::move(m_checked);
    }

private:
    // Each value the change leaves unset comes from the report, or stays empty without one; the
    // name is encoded with Cp936 and a missing gateway becomes any(). E.g. a change with only an
    // IP keeps the reported mask and gateway, and DHCP defaults to off.
    DisplayRecord target(const CheckedChange &checked) const
    {
        const DisplayChange &change = checked.change;
        const DisplayRecord now = checked.current.value_or(DisplayRecord{});
        DisplayRecord target;
        target.mac = change.mac;
        target.model = now.model;
        target.name = change.name ? Cp936::encode(*change.name) : now.name;
        target.dhcp = change.dhcp.value_or(now.dhcp.value_or(false));
        target.ip = change.ip ? change.ip : now.ip;
        target.mask = change.mask ? change.mask : now.mask;
        target.gateway = change.gateway ? change.gateway : std::optional(gatewayOrNone(now.gateway));
        return target;
    }

    // A target with no known DHCP mode counts as static.
    static bool isStatic(const CheckedChange &checked) { return !checked.target.dhcp.value_or(false); }

    // Whether the display's address settings change: its IP, mask, gateway or DHCP mode.
    static bool changesAddress(const CheckedChange &checked)
    {
        // Without a report every change counts as changing the address.
        if (!checked.current)
            return true;
        const DisplayRecord &now = *checked.current;
        const DisplayRecord &target = checked.target;
        if (now.dhcp.value_or(false) != target.dhcp.value_or(false))
            return true;
        // On DHCP the target's IP, mask and gateway do not matter, so only a switch of mode counts
        // there.
        return isStatic(checked) && (now.ip != target.ip || now.mask != target.mask ||
                                     gatewayOrNone(now.gateway) != gatewayOrNone(target.gateway));
    }

    // Whether the display leaves its present IP for another one.
    static bool movesAddress(const CheckedChange &checked)
    {
        // A target on DHCP counts as leaving the present IP, since its server picks the address.
        return checked.current && (!isStatic(checked) || checked.current->ip != checked.target.ip);
    }

    // Compares only the values the change sets, so one repeating the reported values gives nothing
    // new; checkOwnValues calls it only with a report present.
    static bool givesOtherAddress(const CheckedChange &checked)
    {
        const DisplayChange &change = checked.change;
        const DisplayRecord &now = *checked.current;
        return (change.ip && change.ip != now.ip) || (change.mask && change.mask != now.mask) ||
               (change.gateway && *change.gateway != gatewayOrNone(now.gateway));
    }

    // The first override that fits wins: allowConflict for AddressInUse, allowUnusual for the
    // address kinds, then the row's force for any overridable kind; the problem is recorded either
    // way.
    void add(CheckedChange &checked, ChangeProblem problem) const
    {
        if (problem.kind == Kind::AddressInUse && m_options.allowConflict)
            problem.overriddenBy = ChangeProblem::Override::AllowConflict;
        else if (isAddressKind(problem.kind) && m_options.allowUnusual)
            problem.overriddenBy = ChangeProblem::Override::AllowUnusual;
        else if (ChangeProblem::overridable(problem.kind) && checked.change.force)
            problem.overriddenBy = ChangeProblem::Override::RowForce;
        checked.problems.append(problem);
    }

    // The problems a change has on its own, without the other changes.
    void checkOwnValues(CheckedChange &checked) const
    {
        const DisplayChange &change = checked.change;
        // Encoding and decoding back gives the same name only when Cp936 holds every character.
        if (change.name && Cp936::decode(checked.target.name) != *change.name)
            add(checked, problemOf(Kind::NameNotStorable));
        // Every request carries the name; a cut one would shorten the display's own for good.
        if (checked.current && checked.current->nameCut && checked.target.name == checked.current->name)
            add(checked, problemOf(Kind::NameCut));
        // A display on DHCP keeps DHCP unless told otherwise, and so would drop the
        // addresses it is given: the change is refused rather than lost.
        if (checked.current && checked.current->dhcp.value_or(false) && !change.dhcp &&
            givesOtherAddress(checked)) {
            // Returns at once: the address checks would judge values the display would not take.
            add(checked, problemOf(Kind::DhcpNotGiven));
            return;
        }
        // A change that leaves the report as it is, or touches only the name, gets no address
        // checks; nor does a DHCP target, which has none to check.
        if (!checked.changesSomething() || !changesAddress(checked))
            return;
        if (!isStatic(checked))
            return;
        const DisplayRecord &target = checked.target;
        if (!target.ip || !target.mask) {
            // Without a report the display's values are not known at all: NotListed says so.
            if (checked.current)
                add(checked, problemOf(Kind::IncompleteAddress));
            return;
        }
        if (m_ownAddresses.contains(target.ip->value))
            add(checked, problemOf(Kind::OwnAddress, target.ip));
        // Each problem addressProblems finds becomes its own kind, all on the target IP.
        for (AddressProblem problem :
             addressProblems(*target.ip, *target.mask, gatewayOrNone(target.gateway)))
            add(checked, problemOf(problemKind(problem), target.ip));
    }

    // Two changes that give one fixed address: both are refused, whatever else they have.
    void checkSameAddressTwice()
    {
        // Maps each fixed target IP to the first change giving it; DHCP targets and those without
        // an IP take no part.
        QHash<quint32, qsizetype> firstWithAddress;
        for (qsizetype i = 0; i < m_checked.size(); ++i) {
            const CheckedChange &checked = m_checked[i];
            if (!isStatic(checked) || !checked.target.ip)
                continue;
            const auto first = firstWithAddress.constFind(checked.target.ip->value);
            if (first == firstWithAddress.cend()) {
                firstWithAddress.insert(checked.target.ip->value, i);
                continue;
            }
            CheckedChange &earlier = m_checked[*first];
            add(m_checked[i], problemOf(Kind::SameAddressTwice, checked.target.ip, earlier.change.mac,
                                        earlier.change.line));
            // The first change of an address names the first that repeats it.
            const bool named =
                std::any_of(earlier.problems.cbegin(), earlier.problems.cend(),
                            [](const ChangeProblem &p) { return p.kind == Kind::SameAddressTwice; });
            if (!named)
                add(earlier, problemOf(Kind::SameAddressTwice, checked.target.ip, checked.change.mac,
                                       checked.change.line));
        }
    }

    // A change whose address a listed display keeps. A display keeps its address when no
    // change of the list is for it, its change keeps the address, or its change is refused;
    // a refusal can make another change conflict in turn, so refusals are followed through
    // until none is added: each change is refused at most once and each address gains a
    // keeper at most once, which keeps the whole in O(n).
    void checkAddressesInUse()
    {
        // changesToAddress lists, per fixed target IP, the changes of listed displays that would
        // move onto it, whether or not they may be sent.
        QHash<QByteArray, qsizetype> changeOfMac;
        QHash<quint32, QList<qsizetype>> changesToAddress;
        for (qsizetype i = 0; i < m_checked.size(); ++i) {
            const CheckedChange &checked = m_checked[i];
            changeOfMac.insert(checked.change.mac, i);
            if (checked.current && movesAddress(checked) && isStatic(checked) && checked.target.ip)
                changesToAddress[checked.target.ip->value].append(i);
        }
        // A display that keeps its address, one per address.
        QHash<quint32, QByteArray> keeperOfAddress;
        QList<qsizetype> refused;
        // A display keeps its address when it has no change, its change does not move it, or its
        // change is already blocked; with a MAC changed twice, changeOfMac holds the last change.
        const auto keeps = [&](const QByteArray &mac) {
            const auto change = changeOfMac.constFind(mac);
            if (change == changeOfMac.cend())
                return true;
            const CheckedChange &checked = m_checked[*change];
            return !movesAddress(checked) || !checked.maySend();
        };
        // When two reports share an IP, only the first the hash visits becomes its keeper.
        for (const DisplayRecord &record : std::as_const(m_currentByMac)) {
            if (record.ip && keeps(record.mac) && !keeperOfAddress.contains(record.ip->value))
                keeperOfAddress.insert(record.ip->value, record.mac);
        }
        const auto conflict = [&](qsizetype i, const QByteArray &keeper) {
            CheckedChange &checked = m_checked[i];
            // Two changes to one address say it already, and block it for good.
            if (std::any_of(checked.problems.cbegin(), checked.problems.cend(),
                            [](const ChangeProblem &p) { return p.kind == Kind::SameAddressTwice; }))
                return;
            // A change refused already, or still sendable after this problem, is not queued, so
            // each change enters the queue at most once.
            const bool wasSendable = checked.maySend();
            add(checked, problemOf(Kind::AddressInUse, checked.target.ip, keeper));
            if (wasSendable && !checked.maySend())
                refused.append(i);
        };
        // First round: every change moving onto an address with a keeper is flagged.
        for (auto keeper = keeperOfAddress.cbegin(); keeper != keeperOfAddress.cend(); ++keeper) {
            for (qsizetype i : changesToAddress.value(keeper.key()))
                conflict(i, keeper.value());
        }
        // A refused change keeps its present IP and so can block changes moving onto it: if A is
        // refused because display C keeps the IP A wanted, A keeps its own IP, and a change D
        // moving onto that IP is flagged naming A.
        while (!refused.isEmpty()) {
            const CheckedChange &now = m_checked[refused.takeLast()];
            // current is present here, as only changes with a report enter changesToAddress; an
            // address that has a keeper already had its movers flagged.
            if (!now.current->ip || keeperOfAddress.contains(now.current->ip->value))
                continue;
            const quint32 kept = now.current->ip->value;
            keeperOfAddress.insert(kept, now.change.mac);
            for (qsizetype i : changesToAddress.value(kept))
                conflict(i, now.change.mac);
        }
    }

    // The checker holds references to the changes and options it is built with; checkChanges runs
    // it at once, while they live.
    const QList<DisplayChange> &m_changes;
    const CheckOptions &m_options;
    QHash<QByteArray, DisplayRecord> m_currentByMac;
    QSet<quint32> m_ownAddresses;
    QList<CheckedChange> m_checked;
};

} // namespace

bool ChangeProblem::overridable(Kind kind)
{
    return kind == Kind::AddressInUse || isAddressKind(kind);
}

QString ChangeProblem::text() const
{
    // Empty without an address; only OwnAddress's text shows it.
    const QString ip = address ? address->toString() : QString();
    switch (kind) {
    case Kind::NotListed:
        return QCoreApplication::translate("Plan", "no answer: unknown MAC or display not answering");
    case Kind::MacTwice:
        // With no line number (0) the text names no line; for SameAddressTwice it names the other
        // display's MAC instead.
        return otherLine > 0
                   ? QCoreApplication::translate("Plan", "the display is already changed on line %1")
                         .arg(otherLine)
                   : QCoreApplication::translate("Plan", "the display is named twice");
    case Kind::SameAddressTwice:
        return otherLine > 0
                   ? QCoreApplication::translate("Plan", "the same IP is planned on line %1").arg(otherLine)
                   : QCoreApplication::translate("Plan", "the same IP is given to %1")
                         .arg(macString(otherMac));
    case Kind::OwnAddress:
        return QCoreApplication::translate("Plan", "the IP %1 is this computer's own address").arg(ip);
    case Kind::DhcpNotGiven:
        return QCoreApplication::translate(
            "Plan", "DHCP is on: put 0 in the plan's dhcp column (set: --dhcp 0) to give it a fixed address");
    case Kind::IncompleteAddress:
        return QCoreApplication::translate(
            "Plan", "a fixed address needs an IP and a mask, and the display reported none");
    case Kind::NameNotStorable:
        return QCoreApplication::translate("Plan", "the name has characters a display cannot store");
    case Kind::NameCut:
        return QCoreApplication::translate(
            "Plan", "the display's name is too long to be listed whole: give it a new name");
    case Kind::AddressInUse:
        return QCoreApplication::translate("Plan", "the IP is in use by another display, %1")
            .arg(macString(otherMac));
    case Kind::NotUsableHost:
    case Kind::ReservedAddress:
    case Kind::MaskNotContiguous:
    case Kind::GatewayOutsideSubnet:
    case Kind::GatewayIsAddress:
        // The five address kinds reuse the address checks' text through the reverse mapping.
        return addressProblemText(addressProblem(kind));
    }
    return {};
}

QString ChangeProblem::keyword(Kind kind)
{
    switch (kind) {
    case Kind::NotListed:
        return QStringLiteral("not-listed");
    case Kind::MacTwice:
        return QStringLiteral("mac-twice");
    case Kind::SameAddressTwice:
        return QStringLiteral("same-address-twice");
    case Kind::OwnAddress:
        return QStringLiteral("own-address");
    case Kind::DhcpNotGiven:
        return QStringLiteral("dhcp-not-given");
    case Kind::IncompleteAddress:
        return QStringLiteral("incomplete-address");
    case Kind::NameNotStorable:
        return QStringLiteral("name-not-storable");
    case Kind::NameCut:
        return QStringLiteral("name-cut");
    case Kind::AddressInUse:
        return QStringLiteral("address-in-use");
    case Kind::NotUsableHost:
        return QStringLiteral("not-usable-host");
    case Kind::ReservedAddress:
        return QStringLiteral("reserved-address");
    case Kind::MaskNotContiguous:
        return QStringLiteral("mask-not-contiguous");
    case Kind::GatewayOutsideSubnet:
        return QStringLiteral("gateway-outside-subnet");
    case Kind::GatewayIsAddress:
        return QStringLiteral("gateway-is-address");
    }
    return {};
}

// A change with no problems may always be sent; otherwise each problem's blocks() decides.
bool CheckedChange::maySend() const
{
    return std::none_of(problems.cbegin(), problems.cend(),
                        [](const ChangeProblem &p) { return p.blocks(); });
}

// Without a report a change always counts as changing something; with one, when the report would
// not show the target.
bool CheckedChange::changesSomething() const
{
    return !current || !reportShows(*current, target);
}

QList<CheckedChange> checkChanges(const QList<DisplayRecord> &listed, const QList<DisplayChange> &changes,
                                  const CheckOptions &options)
{
    // A fresh checker per call, so nothing carries over between runs.
    return ChangeChecker(listed, changes, options).run();
}

ReportedValues valuesNotShown(const DisplayRecord &report, const DisplayRecord &target)
{
    ReportedValues differing;
    // A display switched to DHCP takes whatever addresses its server gives.
    if (!target.dhcp.value_or(false)) {
        differing.setFlag(ReportedValue::Ip, report.ip != target.ip);
        differing.setFlag(ReportedValue::Mask, report.mask != target.mask);
        differing.setFlag(ReportedValue::Gateway,
                          gatewayOrNone(report.gateway) != gatewayOrNone(target.gateway));
    }
    // DHCP mode and name are compared whatever the mode, an unknown DHCP counting as off.
    differing.setFlag(ReportedValue::Dhcp, report.dhcp.value_or(false) != target.dhcp.value_or(false));
    differing.setFlag(ReportedValue::Name, report.name != target.name);
    return differing;
}

} // namespace quenvo
