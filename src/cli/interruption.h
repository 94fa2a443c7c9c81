#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace quenvo::cli {

// SIGINT, SIGTERM and SIGHUP turned into a Qt signal: the handler only writes the signal's
// number into a pipe, and the event loop reads it, so all the work happens outside the
// handler. While an Interruption exists the three signals no longer end the program.
class Interruption final : public QObject
{
    Q_OBJECT

public:
    explicit Interruption(QObject *parent = nullptr);
    ~Interruption() override;
    Q_DISABLE_COPY_MOVE(Interruption)

    // The first signal received, 0 while none was.
    int firstSignal() const { return m_firstSignal; }
    // The exit status a run ended by it has: 128 + its number (130, 143, 129).
    int exitStatus() const { return 128 + m_firstSignal; }

signals:
    // `count` is 1 for the first signal, 2 for the second, and so on.
    void interrupted(int signal, int count);

private:
    void readPipe();

    std::unique_ptr<QSocketNotifier> m_notifier;
    int m_firstSignal = 0;
    int m_count = 0;
};

} // namespace quenvo::cli
