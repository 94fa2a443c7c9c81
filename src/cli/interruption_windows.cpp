#include "cli/interruption.h"

#include <atomic>
#include <csignal>
#include <functional>

#include <windows.h>

namespace quenvo::cli {

namespace {

// The live Interruption and how it records a signal, reached from the console's own
// thread, which Windows starts for each Ctrl+C.
std::atomic<QObject *> receiver{nullptr};
std::function<void(int)> deliver;

BOOL WINAPI onConsoleEvent(DWORD event)
{
    // Ctrl+C is SIGINT as elsewhere; Ctrl+Break and closing the console window end the
    // run as SIGTERM does.
    const int signal = event == CTRL_C_EVENT ? SIGINT : SIGTERM;
    QObject *const target = receiver.load();
    if (!target)
        return FALSE;
    QMetaObject::invokeMethod(
        target, [signal] { deliver(signal); }, Qt::QueuedConnection);
    // A closing console ends the process as soon as this returns: the wait gives the
    // program the time Windows allows (5 s) to write what it knows; it exits before.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        ::Sleep(4500);
    return TRUE;
}

} // namespace

Interruption::Interruption(QObject *parent) : QObject(parent)
{
    deliver = [this](int signal) {
        if (m_firstSignal == 0)
            m_firstSignal = signal;
        emit interrupted(signal, ++m_count);
    };
    receiver = this;
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

Interruption::~Interruption()
{
    ::SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    receiver = nullptr;
}

} // namespace quenvo::cli
