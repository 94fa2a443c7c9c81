/*
 * Sends a display its target settings and, when asked, waits for a report that shows them, then
 * words the outcome for the window or the change log. applyAndVerify drives one DisplaySearch
 * through a send and a wait. changeDescription and changeLogLine build the log's tab-separated
 * line from the before and after settings.
 */
#include "commissioning/verification.h"

#include "commissioning/plannedchange.h"

#include <QCoreApplication>

namespace quenvo {

QString ChangeResult::text(const QString &macText) const
{
    return wording(macText, true);
}

QString ChangeResult::logText(const QString &macText) const
{
    return wording(macText, false);
}

// Both texts come from the same QT_TRANSLATE_NOOP sources, translated for the window and left as
// written for the log.
QString ChangeResult::wording(const QString &macText, bool translated) const
{
    const auto say = [translated](const char *source) {
        return translated ? QCoreApplication::translate("ChangeResult", source) : QString::fromLatin1(source);
    };
    switch (kind) {
    case Kind::Verified:
        return say(QT_TRANSLATE_NOOP("ChangeResult", "verified"));
    case Kind::NoAnswer:
        return say(QT_TRANSLATE_NOOP("ChangeResult", "no answer from %1")).arg(macText);
    case Kind::AnsweredWith: {
        // AnsweredWith needs a report; applyAndVerify sets one whenever it picks that kind.
        const NetworkSettings reported = reportedSettings(*report);
        return say(QT_TRANSLATE_NOOP("ChangeResult", "answered with %1"))
            .arg(settingsDescription(reported.ipAddress, reported.subnetMask, reported.gateway,
                                     reported.deviceName));
    }
    case Kind::NotSent:
        return say(QT_TRANSLATE_NOOP("ChangeResult", "not sent: %1")).arg(reason);
    case Kind::Sent:
        return say(QT_TRANSLATE_NOOP("ChangeResult", "sent, not verified"));
    }
    return {};
}

ChangeResult applyAndVerify(DisplaySearch &search, const QByteArray &mac, const NetworkSettings &target,
                            int timeoutMs, bool verify)
{
    ChangeResult result;
    // A send failure returns at once, with its reason kept and the kind left as a default
    // ChangeResult has it.
    if (std::optional<QString> failure = search.send(mac, setParametersText(target))) {
        result.reason = *failure;
        return result;
    }
    if (!verify) {
        result.kind = ChangeResult::Kind::Sent;
        return result;
    }
    // Waits up to timeoutMs for a report from this display that shows every value of the target.
    DisplaySearch::Outcome outcome = search.waitForDisplay(
        mac, [&target](const SearchReply &report) { return reportShows(report, target); }, timeoutMs);
    if (outcome.sendFailure) {
        result.reason = *outcome.sendFailure;
        return result;
    }
    // Accepted wins; otherwise a last report that did not match means AnsweredWith, and no report
    // at all means NoAnswer.
    result.kind = outcome.accepted     ? ChangeResult::Kind::Verified
                  : outcome.lastReport ? ChangeResult::Kind::AnsweredWith
                                       : ChangeResult::Kind::NoAnswer;
    result.report = std::move(outcome.lastReport);
    return result;
}

QString changeDescription(const SearchReply &reply, const NetworkSettings &target)
{
    const NetworkSettings before = reportedSettings(reply);
    QStringList parts;
    const auto compare = [&parts](const char *what, const QString &from, const QString &to,
                                  bool quoted = false) {
        if (from == to)
            return;
        const QString format = quoted ? QStringLiteral("%1 \"%2\" -> \"%3\"") : QStringLiteral("%1 %2 -> %3");
        parts.append(format.arg(QLatin1String(what), from, to));
    };
    compare("ip", before.ipAddress, target.ipAddress);
    compare("mask", before.subnetMask, target.subnetMask);
    compare("gateway", before.gateway, target.gateway);
    compare("name", before.deviceName, target.deviceName, true);
    return parts.isEmpty() ? QStringLiteral("no change") : parts.join(QStringLiteral(", "));
}

QString settingsDescription(const QString &ip, const QString &mask, const QString &gateway,
                            const QString &name)
{
    return QStringLiteral("ip %1, mask %2, gateway %3, name \"%4\"").arg(ip, mask, gateway, name);
}

QString changeLogLine(const QDateTime &time, const QString &macText, const QString &change,
                      const QString &result)
{
    // The time is moved to a fixed offset equal to its own, so the ISO text is written with that
    // offset.
    return QStringLiteral("%1\t%2\t%3\t%4")
        .arg(time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate), macText, change, result);
}

} // namespace quenvo
