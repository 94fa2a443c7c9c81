/*
 * Implements Interruption on POSIX with a self-pipe: the constructor makes a non-blocking pipe,
 * watches its read end with a QSocketNotifier and installs one handler for all three signals. The
 * handler writes the signal's number as a single byte, and readPipe, run by the event loop, drains
 * every byte and emits interrupted for each. The pipe is held at file scope so that the handler
 * can reach it.
 */
#include "cli/interruption.h"

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace quenvo::cli {

namespace {

int signalPipe[2] = {-1, -1};
constexpr int HandledSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void writeSignalToPipe(int signal)
{
    // write can change errno, so it is saved and put back for the code the signal interrupted.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds signals enough; a lost one changes nothing.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
    errno = savedErrno;
}

} // namespace

Interruption::Interruption(QObject *parent) : QObject(parent)
{
    // If the pipe cannot be made, no notifier and no handler are set up, and the three signals
    // keep their default action.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &Interruption::readPipe);
    struct sigaction action = {};
    action.sa_handler = writeSignalToPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : HandledSignals)
        ::sigaction(signal, &action, nullptr);
}

Interruption::~Interruption()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : HandledSignals)
        ::sigaction(signal, &action, nullptr);
    m_notifier.reset();
    for (int &fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void Interruption::readPipe()
{
    unsigned char number = 0;
    while (::read(signalPipe[0], &number, 1) == 1) {
        if (m_firstSignal == 0)
            m_firstSignal = number;
        emit interrupted(number, ++m_count);
    }
}

} // namespace quenvo::cli
