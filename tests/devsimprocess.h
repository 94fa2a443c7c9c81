#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// A running quenvo-devsim whose log a test reads line by line. The simulator dies with
// the test, also when the test itself is killed.
class DevsimProcess final
{
public:
    DevsimProcess() = default;
    ~DevsimProcess() { stop(); }
    Q_DISABLE_COPY_MOVE(DevsimProcess)

    // Runs `program` (the simulator, or a command that runs it) and waits for its
    // "listening on" line; false, with the reason as a warning, when none came in time.
    bool start(const QString &program, const QStringList &arguments, int timeoutMs = 10000);
    // The port the simulator reported it listens on.
    quint16 port() const { return m_port; }
    // The first line not taken before that contains `text`, waiting at most `timeoutMs`
    // for it; empty when none came.
    QString takeLine(const QString &text, int timeoutMs = 5000);
    // Waits until every search the simulator answered has had all its replies sent and
    // nothing new was printed for `quietMs`: a test that counts what one search brings
    // starts after the replies to earlier searches are out. False when that never came.
    bool waitUntilQuiet(int quietMs = 500, int timeoutMs = 20000);
    // Everything printed so far, for failure messages.
    QString log();
    void stop();

private:
    void readOutput();

    QProcess m_process;
    QByteArray m_partialLine;
    QStringList m_allLines;
    QStringList m_untakenLines;
    quint16 m_port = 0;
};
