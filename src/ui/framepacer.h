#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QScreen;

namespace quenvo {

// Runs an action at most once per frame of the screen, when a frame in which it was
// requested ends: the first request after a quiet spell starts a frame. New rows arriving
// in many deliveries are then shown, and the view laid out and repainted, at the screen's
// pace rather than per delivery; a burst that arrives within a frame goes into the view in
// one insertion, and no reply waits longer than a frame to be shown.
class FramePacer final : public QObject
{
    Q_OBJECT

public:
    FramePacer(int frameMs, std::function<void()> action, QObject *parent = nullptr);

    void request();
    // A frame of `screen`, rounded up to whole milliseconds; 60 Hz when it does not say.
    static int frameMs(const QScreen *screen);

private:
    void frameEnded();

    std::function<void()> m_action;
    QTimer m_frame;
    bool m_requested = false;
};

} // namespace quenvo
