#include "commissioning/changelog.h"

#include "commissioning/changeoutcome.h"
#include "devicelink/codepage936.h"
#include "devicelist/displaytext.h"
#include "export/appendfile.h"
#include "ipaddress/macaddress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace quenvo {

namespace {

QString addressText(const std::optional<Ipv4Address> &address)
{
    return address ? address->toString() : QStringLiteral("none");
}

QString nameText(const QByteArray &name)
{
    return u'"' + withControlsShown(Cp936::decode(name)) + u'"';
}

QString dhcpText(const std::optional<bool> &dhcp)
{
    return dhcp ? (*dhcp ? QStringLiteral("1") : QStringLiteral("0")) : QStringLiteral("none");
}

QString timeText(const QDateTime &time)
{
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

QString macString(const QByteArray &mac)
{
    return QString::fromLatin1(MacAddress(mac).text());
}

QString line(const QStringList &fields)
{
    return fields.join(u'\t');
}

QString problemKeywords(const QList<ChangeProblem> &problems)
{
    QStringList keywords;
    for (const ChangeProblem &problem : problems)
        keywords.append(ChangeProblem::keyword(problem.kind));
    return keywords.join(u',');
}

// Why a save would refuse the file, in the log's words.
QString refusalText(const SaveFailure &failure)
{
    using Kind = SaveFailure::Kind;
    switch (failure.kind) {
    case Kind::NotRegularFile:
        return QCoreApplication::translate("ChangeLog", "%1 is no regular file").arg(failure.otherPath);
    case Kind::LinkToFreeSharedName:
        return QCoreApplication::translate(
                   "ChangeLog", "it is a link to %1, which is not there yet in the shared folder %2")
            .arg(failure.freeName, failure.otherPath);
    case Kind::OthersLinkInSharedFolder:
        return QCoreApplication::translate(
                   "ChangeLog", "%1 is another user's link in a shared folder, which is not followed")
            .arg(failure.otherPath);
    case Kind::UnreadableLink:
        return QCoreApplication::translate("ChangeLog", "the link %1 cannot be read").arg(failure.otherPath);
    case Kind::EndlessLinks:
        return QCoreApplication::translate("ChangeLog", "its chain of links does not end");
    default:
        return failure.reason;
    }
}

} // namespace

QString ChangeLog::defaultFileName()
{
    // Without HOME the system would name a folder at the top of the file system.
    if (QDir::homePath() == QDir::rootPath() && qEnvironmentVariableIsEmpty("XDG_DATA_HOME"))
        return {};
    // One log for the window and the command line, whatever names each program gives itself.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/quenvo/changes.log");
}

QString changeLogFailureText(const ChangeLogFailure &failure)
{
    switch (failure.kind) {
    case ChangeLogFailure::Kind::NoDataFolder:
        return QCoreApplication::translate(
            "ChangeLog", "The change log has no place: HOME is not set, so the data folder is unknown");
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
    m_file.close();
    m_fileName = fileName;
    m_lineCut = false;
    if (fileName.isEmpty())
        return failed(ChangeLogFailure{ChangeLogFailure::Kind::NoDataFolder, fileName});
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder))
        return failed(ChangeLogFailure{ChangeLogFailure::Kind::FolderNotMade, fileName});
    const Result<int, SaveFailure> descriptor = openForAppending(fileName);
    if (!descriptor)
        return failed(ChangeLogFailure{ChangeLogFailure::Kind::CannotOpen, fileName,
                                       refusalText(descriptor.failure())});
    // Unbuffered: a line reaches the file in the write that appends it, or fails there.
    if (!m_file.open(*descriptor, QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered,
                     QFileDevice::AutoCloseHandle))
        return failed(ChangeLogFailure{ChangeLogFailure::Kind::CannotOpen, fileName, m_file.errorString()});
    char last = '\n';
    m_lineCut = m_file.size() > 0 && m_file.seek(m_file.size() - 1) && m_file.getChar(&last) && last != '\n';
    // A line an earlier run could not finish is ended, so that no record is glued to it.
    if (m_lineCut && m_file.write("\n", 1) != 1) {
        const QString reason = m_file.errorString();
        m_file.close();
        return failed(ChangeLogFailure{ChangeLogFailure::Kind::CannotOpen, fileName, reason});
    }
    m_lineCut = false;
    return {};
}

ChangeLogOutcome ChangeLog::append(const QString &text)
{
    if (!m_file.isOpen())
        return {};
    // A line this log could not finish is ended first.
    const QByteArray bytes = (m_lineCut ? QByteArray("\n") : QByteArray()) + text.toUtf8() + '\n';
    const qint64 written = m_file.write(bytes);
    if (written == bytes.size()) {
        m_lineCut = false;
        return {};
    }
    if (written > 0)
        m_lineCut = true;
    const QString reason =
        m_file.error() != QFileDevice::NoError
            ? m_file.errorString()
            : QCoreApplication::translate("ChangeLog", "only %1 of %2 bytes were written (is the disk full?)")
                  .arg(written)
                  .arg(bytes.size());
    m_file.unsetError();
    return failed(ChangeLogFailure{ChangeLogFailure::Kind::NotLogged, m_fileName, reason});
}

QString changeDescription(const std::optional<DisplayRecord> &current, const DisplayRecord &target)
{
    QStringList parts;
    const auto compare = [&](const char *what, const QString &from, const QString &to) {
        if (!current)
            parts.append(QStringLiteral("%1 ? -> %2").arg(QLatin1String(what), to));
        else if (from != to)
            parts.append(QStringLiteral("%1 %2 -> %3").arg(QLatin1String(what), from, to));
    };
    const DisplayRecord now = current.value_or(DisplayRecord{});
    const bool toDhcp = target.dhcp.value_or(false);
    compare("ip", addressText(now.ip), addressText(target.ip));
    compare("mask", addressText(now.mask), addressText(target.mask));
    compare("gateway", addressText(now.gateway.value_or(Ipv4Address::any())),
            addressText(target.gateway.value_or(Ipv4Address::any())));
    // A display that did not say is sent "0": that is no change worth a word.
    if (now.dhcp.value_or(false) != toDhcp || !current)
        compare("dhcp", dhcpText(now.dhcp), dhcpText(target.dhcp));
    compare("name", nameText(now.name), nameText(target.name));
    return parts.isEmpty() ? QStringLiteral("no change") : parts.join(QStringLiteral(", "));
}

QString recordDescription(const DisplayRecord &record)
{
    return QStringLiteral("ip %1, mask %2, gateway %3, dhcp %4, name %5")
        .arg(addressText(record.ip), addressText(record.mask), addressText(record.gateway),
             dhcpText(record.dhcp), nameText(record.name));
}

QString sentLogLine(const QDateTime &time, const CheckedChange &change)
{
    return line({timeText(time), macString(change.change.mac),
                 changeDescription(change.current, change.target), QStringLiteral("sent")});
}

QString outcomeLogLine(const QDateTime &time, const CheckedChange &change, const ChangeOutcome &outcome)
{
    QStringList fields{timeText(time), macString(change.change.mac),
                       changeDescription(change.current, change.target),
                       ChangeOutcome::keyword(outcome.kind)};
    switch (outcome.kind) {
    case ChangeOutcome::Kind::AnsweredOther:
        if (outcome.reported)
            fields.append(recordDescription(*outcome.reported));
        break;
    case ChangeOutcome::Kind::Refused:
        fields.append(problemKeywords(outcome.problems));
        break;
    case ChangeOutcome::Kind::SendFailed:
        if (outcome.failure)
            fields.append(withControlsShown(socketFailureText(*outcome.failure)));
        break;
    default:
        break;
    }
    return line(fields);
}

QString notSentLogLine(const QDateTime &time, const CheckedChange &change)
{
    QStringList fields{timeText(time), macString(change.change.mac),
                       changeDescription(change.current, change.target), QStringLiteral("not-sent")};
    if (!change.problems.isEmpty())
        fields.append(problemKeywords(change.problems));
    return line(fields);
}

QString restartLogLine(const QDateTime &time, const QByteArray &mac, const QString &keyword,
                       const QString &details)
{
    QStringList fields{timeText(time), macString(mac), QStringLiteral("restart"), keyword};
    if (!details.isEmpty())
        fields.append(withControlsShown(details));
    return line(fields);
}

} // namespace quenvo
