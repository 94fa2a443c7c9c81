#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QScreen;

namespace quenvo {

// Runs an action at most once per frame of the screen: a request after a quiet frame runs
// it as soon as the event that made it is done, those that come within the frame after it
// run it once when the frame ends. New rows arriving in many small deliveries are then
// shown, and the view repainted, at the screen's pace rather than per delivery; and the
// batches of one delivery, all collected by then, go into the view in one insertion.
class FramePacer final : public QObject
{
    Q_OBJECT

public:
    FramePacer(int frameMs, std::function<void()> action, QObject *parent = nullptr);

    void request();
    // A frame of `screen`, rounded up to whole milliseconds; 60 Hz when it does not say.
    static int frameMs(const QScreen *screen);

private:
    void run();
    void frameEnded();

    std::function<void()> m_action;
    QTimer m_frame;
    bool m_requested = false;
    bool m_runPosted = false;
};

} // namespace quenvo
