/*
 * Drives one Python helper over a line protocol. read writes the path and a newline to the
 * helper's input, waits for one line of JSON, and unpacks its error, cells and nontext into a
 * Sheet. ensureRunning starts the process on the first read and again after it has stopped. The
 * destructor closes the helper's input and waits for it to finish.
 */
#include "workbookreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quenvo {

namespace {

// Each file gets one minute before the reader is taken to be stuck.
constexpr int ReplyTimeoutMs = 60000;

} // namespace

WorkbookReader::~WorkbookReader()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Closing the input first gives the helper a chance to finish by itself; it is killed only
    // after five seconds.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished();
}

bool WorkbookReader::ensureRunning(QString &error)
{
    if (m_process.state() == QProcess::Running)
        return true;
    // The helper's error output goes to this process's stderr, so its standard output carries only
    // answers.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(
        QStringLiteral(QUENVO_PYTHON),
        {QStringLiteral(QUENVO_FUZZ_DIR "/read_workbook_server.py"), QStringLiteral(QUENVO_TESTS_DIR)});
    if (!m_process.waitForStarted()) {
        error = QStringLiteral("the workbook reader did not start: %1").arg(m_process.errorString());
        return false;
    }
    return true;
}

WorkbookReader::Sheet WorkbookReader::read(const QString &path)
{
    Sheet sheet;
    if (!ensureRunning(sheet.error))
        return sheet;
    m_process.write(path.toUtf8() + '\n');
    while (!m_process.canReadLine()) {
        // On a timeout the process is killed, so the next read starts a fresh one through
        // ensureRunning.
        if (!m_process.waitForReadyRead(ReplyTimeoutMs)) {
            sheet.error = QStringLiteral("the workbook reader gave no answer for %1").arg(path);
            m_process.kill();
            m_process.waitForFinished();
            return sheet;
        }
    }
    // A line that is not a JSON object gives an empty object, so the sheet then has no error and
    // no cells.
    const QJsonObject reply = QJsonDocument::fromJson(m_process.readLine()).object();
    sheet.error = reply.value(u"error").toString();
    const QJsonObject cells = reply.value(u"cells").toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it)
        sheet.cells.insert(it.key(), it.value().toString());
    for (const QJsonValue &name : reply.value(u"nontext").toArray())
        sheet.nonText.append(name.toString());
    return sheet;
}

} // namespace quenvo
