/*
 * Paces the action with a single-shot timer one frame long. A request marks the action as wanted
 * and starts the timer if it is idle; each timeout runs the action only if it was requested, then
 * starts the timer again.
 */
#include "ui/framepacer.h"

#include <QScreen>

#include <cmath>

namespace quenvo {

FramePacer::FramePacer(int frameMs, std::function<void()> action, QObject *parent)
    : QObject(parent), m_action(std::move(action))
{
    m_frame.setSingleShot(true);
    m_frame.setInterval(frameMs);
    connect(&m_frame, &QTimer::timeout, this, &FramePacer::frameEnded);
}

void FramePacer::request()
{
    m_requested = true;
    if (!m_frame.isActive())
        m_frame.start();
}

void FramePacer::frameEnded()
{
    if (!std::exchange(m_requested, false))
        return;
    m_action();
    m_frame.start();
}

int FramePacer::frameMs(const QScreen *screen)
{
    // With no screen, or a rate below 1 Hz, 60 Hz is used: 1000/60 rounds up to 17 ms.
    const qreal rate = screen && screen->refreshRate() >= 1 ? screen->refreshRate() : 60;
    return int(std::ceil(1000 / rate));
}

} // namespace quenvo
