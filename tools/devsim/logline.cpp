/*
 * Turns what the simulator saw and did into single text lines. receivedLogLine combines the
 * sender, the datagram size, the header MAC, the quoted command and the outcome, and deviceLogLine
 * lists one display's settings. Both fill their placeholders with one multi-argument arg() call,
 * so any text from the wire is inserted once and never scanned again for further placeholders.
 */
#include "logline.h"

#include "devicelink/messages.h"
#include "ipaddress/macaddress.h"

namespace quenvo {

namespace {

// Escaped like a JSON string, so a command with line breaks still makes one line.
QString quoted(const QString &text)
{
    return u'"' + jsonStringContents(text) + u'"';
}

QString outcomeText(const SimulatorOutcome &outcome, int restartSilenceMs)
{
    // The MAC text is built for every action, but only the Applied and Restarting cases use it.
    const QString mac = QString::fromLatin1(MacAddress(outcome.mac).text());
    switch (outcome.action) {
    case SimulatorOutcome::Action::Answered: {
        QString text = QStringLiteral("answered %1 %2")
                           .arg(outcome.answeringDevices)
                           .arg(outcome.answeringDevices == 1 ? u"device" : u"devices");
        // The reply count is shown only when it differs from the number of answering displays. For
        // example, three displays each answering twice give "answered 3 devices, 6 replies".
        if (outcome.replies.size() != outcome.answeringDevices)
            text += QStringLiteral(", %1 replies").arg(outcome.replies.size());
        return text;
    }
    case SimulatorOutcome::Action::Applied:
        return QStringLiteral("applied to %1").arg(mac);
    case SimulatorOutcome::Action::Restarting:
        // The duration comes from the caller rather than the outcome, so the log shows the
        // configured silence.
        return QStringLiteral("restarting %1 for %2 ms").arg(mac).arg(restartSilenceMs);
    case SimulatorOutcome::Action::Ignored:
        // This break leads to the "ignored" return below, so a value outside the enum also logs as
        // ignored.
        break;
    }
    return QStringLiteral("ignored");
}

} // namespace

QString receivedLogLine(const QHostAddress &sender, quint16 senderPort, const ReceivedRequest &request,
                        const SimulatorOutcome &outcome, int restartSilenceMs)
{
    // One arg() call for all parts: text from the wire must not be read as a placeholder.
    return QStringLiteral("recv %1:%2 %3 bytes mac=%4 cmd=%5 -> %6")
        .arg(sender.toString(), QString::number(senderPort), QString::number(request.size),
             request.mac.isEmpty() ? QStringLiteral("none")
                                   : QString::fromLatin1(MacAddress(request.mac).text()),
             request.command ? quoted(*request.command) : QStringLiteral("none"),
             outcomeText(outcome, restartSilenceMs));
}

QString deviceLogLine(const SimulatedDevice &device)
{
    return QStringLiteral("device %1 name=%2 ip=%3 mask=%4 gw=%5 dhcp=%6 model=%7")
        .arg(QString::fromLatin1(MacAddress(device.mac).text()), quoted(device.name), device.ip, device.mask,
             device.gateway, device.dhcp ? QStringLiteral("1") : QStringLiteral("0"), device.model);
}

} // namespace quenvo
