/*
 * Builds the change log's lines and writes them to the log file. The unnamed helpers render every
 * value one way: addresses as dotted text or "none", names decoded from code page 936 with control
 * characters made visible and put in quotes, the DHCP flag as 1, 0 or none, and times as ISO text.
 * changeDescription compares a display's report with its target field by field. sentLogLine,
 * outcomeLogLine and restartLogLine join the time, the MAC, that description and a keyword into
 * tab-separated fields. ChangeLog keeps one file open for appending, flushes after each line and
 * returns a ChangeLogFailure when a step fails.
 */
#include "commissioning/changelog.h"
#include "commissioning/changeservice.h"
#include "commissioning/outofreach.h"
#include "commissioning/visibletext.h"
#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace quenvo {

namespace {

QString addressText(const std::optional<Ipv4Address> &address)
{
    // An absent address is written as the word none, so it never reads like 0.0.0.0.
    return address ? address->toString() : QStringLiteral("none");
}

QString nameText(const QByteArray &name)
{
    // The raw bytes are decoded from code page 936 first; visibleText then replaces control
    // characters, so a tab or newline in a name cannot split a field or start a new log line.
    return u'"' + visibleText(Cp936::decode(name)) + u'"';
}

QString dhcpText(const std::optional<bool> &dhcp)
{
    return dhcp ? (*dhcp ? QStringLiteral("1") : QStringLiteral("0")) : QStringLiteral("none");
}

QString timeText(const QDateTime &time)
{
    // Giving the time a fixed offset equal to its own keeps the local clock time and lets the ISO
    // text carry that offset.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

QString macString(const QByteArray &mac)
{
    return QString::fromLatin1(macText(mac));
}

QString line(const QStringList &fields)
{
    // Fields that carry names or system text pass through visibleText before they get here, so the
    // tabs added here stay the only separators.
    return fields.join(u'\t');
}

} // namespace

QString ChangeLog::defaultFileName()
{
    // One log for the window and the command line, whatever names each program gives itself.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/quenvo/changes.log");
}

QString changeLogFailureText(const ChangeLogFailure &failure)
{
    // NotLogged breaks out to the shared wording below, as does any value outside the enum.
    switch (failure.kind) {
    case ChangeLogFailure::Kind::FolderNotMade:
        return QCoreApplication::translate("ChangeLog",
                                           "%1 cannot be opened for appending: its folder cannot be made")
            .arg(failure.fileName);
    case ChangeLogFailure::Kind::CannotOpen:
        return QCoreApplication::translate("ChangeLog", "%1 cannot be opened for appending: %2")
            .arg(failure.fileName, failure.reason);
    case ChangeLogFailure::Kind::NotLogged:
        break;
    }
    return QCoreApplication::translate("ChangeLog", "%1: the change was not logged: %2")
        .arg(failure.fileName, failure.reason);
}

ChangeLogOutcome ChangeLog::open(const QString &fileName)
{
    // Closing first lets the log be reopened on another file; if a step below fails, the log stays
    // closed.
    m_file.close();
    m_file.setFileName(fileName);
    const QString folder = QFileInfo(fileName).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return failed(ChangeLogFailure{ChangeLogFailure::Kind::FolderNotMade, fileName});
    // Append never truncates, so lines of earlier runs are kept.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
        return failed(ChangeLogFailure{ChangeLogFailure::Kind::CannotOpen, fileName, m_file.errorString()});
    return {};
}

ChangeLogOutcome ChangeLog::append(const QString &text)
{
    // A closed log, never opened or failed to open, returns success without writing, so callers
    // need not check isOpen() first.
    if (!m_file.isOpen())
        return {};
    // Each line is written as UTF-8 and ends in one newline.
    const QByteArray bytes = text.toUtf8() + '\n';
    // A short write and a failed flush both count as not logged; flushing each line hands it to
    // the system before the request it describes leaves.
    if (m_file.write(bytes) != bytes.size() || !m_file.flush())
        return failed(
            ChangeLogFailure{ChangeLogFailure::Kind::NotLogged, m_file.fileName(), m_file.errorString()});
    return {};
}

QString changeDescription(const std::optional<DisplayRecord> &current, const DisplayRecord &target)
{
    QStringList parts;
    // Without a current record every field is listed with ? as its old value; otherwise only
    // fields whose texts differ. Comparing texts makes two absent values, both none, equal.
    const auto compare = [&](const char *what, const QString &from, const QString &to) {
        if (!current)
            parts.append(QStringLiteral("%1 ? -> %2").arg(QLatin1String(what), to));
        else if (from != to)
            parts.append(QStringLiteral("%1 %2 -> %3").arg(QLatin1String(what), from, to));
    };
    // The empty record only gives compare texts to pass; compare ignores them when there is no
    // current record.
    const DisplayRecord now = current.value_or(DisplayRecord{});
    // An absent target flag counts as false. Reported none and target false give false on both
    // sides, so dhcp is left out; reported true and target false give dhcp 1 -> 0.
    const bool toDhcp = target.dhcp.value_or(false);
    compare("ip", addressText(now.ip), addressText(target.ip));
    compare("mask", addressText(now.mask), addressText(target.mask));
    compare("gateway", addressText(now.gateway.value_or(Ipv4Address::any())),
            addressText(target.gateway.value_or(Ipv4Address::any())));
    // A display that did not say is sent "0": that is no change worth a word.
    if (now.dhcp.value_or(false) != toDhcp || !current)
        compare("dhcp", dhcpText(now.dhcp), dhcpText(target.dhcp));
    compare("name", nameText(now.name), nameText(target.name));
    // "no change" only when every comparison found the texts equal.
    return parts.isEmpty() ? QStringLiteral("no change") : parts.join(QStringLiteral(", "));
}

QString recordDescription(const DisplayRecord &record)
{
    // Unlike changeDescription, a missing gateway reads none here.
    return QStringLiteral("ip %1, mask %2, gateway %3, dhcp %4, name %5")
        .arg(addressText(record.ip), addressText(record.mask), addressText(record.gateway),
             dhcpText(record.dhcp), nameText(record.name));
}

QString sentLogLine(const QDateTime &time, const CheckedChange &change)
{
    // A sent line always has four fields and ends in "sent".
    return line({timeText(time), macString(change.change.mac),
                 changeDescription(change.current, change.target), QStringLiteral("sent")});
}

QString outcomeLogLine(const QDateTime &time, const CheckedChange &change, const ChangeOutcome &outcome)
{
    // Outcome lines have time, MAC, description and keyword, then at most one details field chosen
    // by the kind.
    QStringList fields{timeText(time), macString(change.change.mac),
                       changeDescription(change.current, change.target),
                       ChangeOutcome::keyword(outcome.kind)};
    switch (outcome.kind) {
    case ChangeOutcome::Kind::AnsweredOther:
        // The display's own report is appended, so the log shows what it answered instead.
        if (outcome.reported)
            fields.append(recordDescription(*outcome.reported));
        break;
    case ChangeOutcome::Kind::Refused: {
        QStringList reasons;
        // The keywords of the blocking problems are joined by commas without spaces; a single
        // AddressInUse gives address-in-use.
        for (const ChangeProblem &problem : outcome.problems)
            reasons.append(ChangeProblem::keyword(problem.kind));
        fields.append(reasons.join(u','));
        break;
    }
    case ChangeOutcome::Kind::SentOutOfReach:
        if (outcome.outOfReach)
            fields.append(outOfReachFix(*outcome.outOfReach, change.target));
        break;
    case ChangeOutcome::Kind::SendFailed:
        // Socket failure text comes from the system and passes through visibleText, so it cannot
        // break the line.
        if (outcome.failure)
            fields.append(visibleText(socketFailureText(*outcome.failure)));
        break;
    // Every other kind has no details field.
    default:
        break;
    }
    return line(fields);
}

QString restartLogLine(const QDateTime &time, const QByteArray &mac, const QString &keyword,
                       const QString &details)
{
    // The word restart stands where change lines have the description.
    QStringList fields{timeText(time), macString(mac), QStringLiteral("restart"), keyword};
    // Without details a restart line has four fields.
    if (!details.isEmpty())
        fields.append(visibleText(details));
    return line(fields);
}

} // namespace quenvo
