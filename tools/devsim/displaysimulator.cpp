/*
 * Plays a set of displays against incoming requests. The simulator holds the settings, a
 * MAC-to-index map and a per-display time until which that display stays silent. handle sends a
 * search to every display that is awake, and it sends restart and set-parameters requests to the
 * single awake display whose MAC they name. Each call returns a SimulatorOutcome saying what
 * happened and, for searches, the replies to send.
 */
#include "displaysimulator.h"

#include "searchreply.h"

namespace quenvo {

namespace {

// The requests a display understands; anything else, other displays' replies
// included, is not for it.
const QString SearchCommand = QStringLiteral(" **Searchnode");
const QString RestartCommand = QStringLiteral(" ReStart");
const QString SetParametersCommand = QStringLiteral("SetDevInfo");

// Takes over what the request carries; the model stays what the display is.
bool applySettings(SimulatedDevice &device, const JsonValue &request)
{
    const JsonValue *info = jsonMember(request, "DevInfo");
    if (!info || !info->is_object())
        return false;
    const auto apply = [info](const char *name, QString &field) {
        if (const JsonValue *value = jsonMember(*info, name))
            field = jsonValueText(*value);
    };
    apply("DevName", device.name);
    apply("DevIP", device.ip);
    apply("DevMGW", device.mask);
    apply("GATE", device.gateway);
    if (const JsonValue *dhcp = jsonMember(*info, "DHCP"))
        device.dhcp = jsonValueText(*dhcp) == u"1";
    return true;
}

SimulatorOutcome concerning(SimulatorOutcome::Action action, const QByteArray &mac)
{
    SimulatorOutcome outcome;
    outcome.action = action;
    outcome.mac = mac;
    return outcome;
}

} // namespace

// Every silence time starts at 0, so each display is awake from time 0 onwards.
DisplaySimulator::DisplaySimulator(SimulatorSettings settings)
    : m_settings(std::move(settings)), m_silentUntilMs(m_settings.devices.size(), 0)
{
    for (qsizetype i = 0; i < m_settings.devices.size(); ++i)
        m_indexByMac.insert(m_settings.devices[i].mac, i);
}

SimulatorOutcome DisplaySimulator::handle(const ReceivedRequest &request, qint64 nowMs)
{
    // A request with no command gets a default outcome, with nothing to send.
    if (!request.command)
        return {};
    // A search carries no target, so the request's MAC plays no part in it.
    if (*request.command == SearchCommand)
        return answerSearch(nowMs);

    const qsizetype target = awakeDevice(request.mac, nowMs);
    if (target < 0)
        return {};
    if (*request.command == RestartCommand) {
        // For example, with nowMs 10,000 and 3000 ms of silence, the display answers again from
        // 13,000.
        m_silentUntilMs[target] = nowMs + m_settings.restartSilenceMs;
        return concerning(SimulatorOutcome::Action::Restarting, request.mac);
    }
    // Other commands, MACs listed by --ignore-set, and requests without a usable DevInfo all leave
    // the display unchanged.
    if (*request.command != SetParametersCommand || m_settings.ignoreSetMacs.contains(request.mac) ||
        !applySettings(m_settings.devices[target], *request.json))
        return {};
    if (m_settings.restartOnSet)
        m_silentUntilMs[target] = nowMs + m_settings.restartSilenceMs;
    return concerning(SimulatorOutcome::Action::Applied, request.mac);
}

SimulatorOutcome DisplaySimulator::answerSearch(qint64 nowMs) const
{
    // Builds each awake display's reply once, then repeats the whole round. With three awake
    // displays and a repeat of 2, that gives six replies in the order A B C A B C.
    QList<QByteArray> oneRound;
    for (qsizetype i = 0; i < m_settings.devices.size(); ++i) {
        if (nowMs >= m_silentUntilMs[i])
            oneRound.append(buildSearchReply(m_settings.devices[i], m_settings.quirks));
    }
    SimulatorOutcome outcome;
    outcome.action = SimulatorOutcome::Action::Answered;
    // This counts displays, not replies.
    outcome.answeringDevices = int(oneRound.size());
    outcome.replies.reserve(oneRound.size() * m_settings.repliesPerDevice);
    for (int round = 0; round < m_settings.repliesPerDevice; ++round)
        outcome.replies += oneRound;
    return outcome;
}

qsizetype DisplaySimulator::awakeDevice(const QByteArray &mac, qint64 nowMs) const
{
    // An unknown MAC maps to -1, and so does a display that is still silent.
    const qsizetype index = m_indexByMac.value(mac, -1);
    return index >= 0 && nowMs >= m_silentUntilMs[index] ? index : -1;
}

} // namespace quenvo
