#pragma once

#include "receivedrequest.h"
#include "replyquirks.h"
#include "simulateddevice.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

namespace quenvo {

struct SimulatorSettings
{
    QList<SimulatedDevice> devices;
    ReplyQuirks quirks;
    // How long a display stays silent after a restart request.
    int restartSilenceMs = 3000;
    // Each search is answered this many times per display, for bursts of replies.
    int repliesPerDevice = 1;
    // Displays that take no set-parameters request: they go on reporting what they had.
    QSet<QByteArray> ignoreSetMacs;
    // Displays that restart after taking new settings, silent as after a restart request.
    bool restartOnSet = false;
};

// What the simulated displays did with one request.
struct SimulatorOutcome
{
    enum class Action
    {
        Answered,
        Applied,
        Restarting,
        Ignored
    };

    Action action = Action::Ignored;
    int answeringDevices = 0;  // Answered: how many displays were not restarting
    QByteArray mac;            // Applied, Restarting: the display concerned
    QList<QByteArray> replies; // Answered: the datagrams to send, in order
};

// The state of a set of displays and how they answer requests, free of any I/O: time
// comes in as a number so that silence after a restart needs no clock.
class DisplaySimulator final
{
public:
    explicit DisplaySimulator(SimulatorSettings settings);

    SimulatorOutcome handle(const ReceivedRequest &request, qint64 nowMs);

    const QList<SimulatedDevice> &devices() const { return m_settings.devices; }
    bool hasDevice(const QByteArray &mac) const { return m_indexByMac.contains(mac); }
    int restartSilenceMs() const { return m_settings.restartSilenceMs; }

private:
    SimulatorOutcome answerSearch(qint64 nowMs) const;
    // The display with this MAC that is not restarting, or -1.
    qsizetype awakeDevice(const QByteArray &mac, qint64 nowMs) const;

    SimulatorSettings m_settings;
    QList<qint64> m_silentUntilMs;
    QHash<QByteArray, qsizetype> m_indexByMac;
};

} // namespace quenvo
