/*
 * Starts the simulator as a child process and splits its standard output into lines that tests can
 * wait on. readOutput is the only reader: it appends each complete line both to the full log and
 * to a queue of lines not yet taken. takeLine consumes from that queue, while waitUntilQuiet and
 * log read the full log. start must run first, since it reads the port from the "listening on"
 * line it takes. The child is killed when this process dies, and stop kills it otherwise.
 */
#include "devsimprocess.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <csignal>

#include <sys/prctl.h>

bool DevsimProcess::start(const QString &program, const QStringList &arguments, int timeoutMs)
{
    // Standard error goes straight to the test's own stderr, so only standard output is read and
    // split into lines here.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that crashes or is killed on a time-out must not leave displays behind.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process.start(program, arguments);
    // The ready line is taken from the queue, so a later takeLine for the same text will not find
    // it again.
    const QString ready = takeLine(QStringLiteral("listening on "), timeoutMs);
    if (ready.isEmpty()) {
        qWarning("simulator did not start: %s %s\n%s", qPrintable(program), qPrintable(arguments.join(u' ')),
                 qPrintable(log()));
        return false;
    }
    static const QRegularExpression boundPort(QStringLiteral("listening on [0-9.]+:([0-9]+) "));
    m_port = quint16(boundPort.match(ready).captured(1).toUInt());
    return true;
}

QString DevsimProcess::takeLine(const QString &text, int timeoutMs)
{
    QString found;
    // The predicate runs again and again while events are processed, and ends the wait early
    // either on a matching line or once the process has exited.
    const bool ended = QTest::qWaitFor(
        [&] {
            readOutput();
            for (qsizetype i = 0; i < m_untakenLines.size(); ++i) {
                if (m_untakenLines[i].contains(text)) {
                    found = m_untakenLines.takeAt(i);
                    return true;
                }
            }
            return m_process.state() == QProcess::NotRunning;
        },
        timeoutMs);
    // found is set only together with a true return, so both a time-out and an exit with no match
    // give an empty string.
    return ended ? found : QString();
}

bool DevsimProcess::waitUntilQuiet(int quietMs, int timeoutMs)
{
    QElapsedTimer quiet;
    quiet.start();
    // -1 never equals a size, so the first pass records the count and restarts the quiet timer.
    qsizetype linesSeen = -1;
    return QTest::qWaitFor(
        [&] {
            readOutput();
            // Any new line restarts the quiet period; with quietMs 500, a line printed at 400 ms
            // pushes the earliest success to 900 ms.
            if (m_allLines.size() != linesSeen) {
                linesSeen = m_allLines.size();
                quiet.restart();
            }
            const auto answered =
                std::count_if(m_allLines.cbegin(), m_allLines.cend(), [](const QString &line) {
                    // A search that found every display silent sends nothing.
                    return line.contains(QLatin1StringView(" -> answered ")) &&
                           !line.contains(QLatin1StringView(" -> answered 0 "));
                });
            const auto finished =
                std::count_if(m_allLines.cbegin(), m_allLines.cend(), [](const QString &line) {
                    return line.startsWith(QLatin1StringView("sent ")) ||
                           line.startsWith(QLatin1StringView("send failed"));
                });
            // Each search answered with a nonzero count must be matched by one "sent " or "send
            // failed" line; two answered searches and one "sent" line keep the wait going.
            return answered == finished && quiet.elapsed() >= quietMs;
        },
        timeoutMs);
}

QString DevsimProcess::log()
{
    readOutput();
    return m_allLines.join(u'\n');
}

void DevsimProcess::readOutput()
{
    // Output can arrive split mid-line; the unfinished tail stays in m_partialLine until its
    // newline arrives.
    m_partialLine += m_process.readAllStandardOutput();
    qsizetype end;
    while ((end = m_partialLine.indexOf('\n')) >= 0) {
        // Bytes are decoded only once a whole line is in, so a UTF-8 sequence split across reads
        // is never decoded in halves.
        const QString line = QString::fromUtf8(m_partialLine.first(end));
        m_partialLine.remove(0, end + 1);
        m_allLines.append(line);
        m_untakenLines.append(line);
    }
}

void DevsimProcess::stop()
{
    // Nothing to do when the simulator never started or has already exited; the destructor also
    // calls this.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // Waits up to five seconds for the killed child to be reaped.
    m_process.waitForFinished(5000);
}
