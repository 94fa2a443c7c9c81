/*
 * Appends one UTF-8 line per change to the --log file, flushing each line as it is written; an
 * empty file name leaves logging off.
 */
#include "cli/changelogfile.h"

#include <QCoreApplication>

namespace quenvo::cli {

std::optional<QString> ChangeLogFile::open(const QString &fileName)
{
    if (fileName.isEmpty())
        return std::nullopt;
    m_file.setFileName(fileName);
    // Append keeps what earlier runs logged, where WriteOnly alone would truncate the file.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
        return QCoreApplication::translate("cli", "%1 cannot be opened for appending: %2")
            .arg(fileName, m_file.errorString());
    return std::nullopt;
}

std::optional<QString> ChangeLogFile::append(const QString &line)
{
    // With no file open, as after an empty name, append does nothing and reports no failure.
    if (!m_file.isOpen())
        return std::nullopt;
    const QByteArray bytes = line.toUtf8() + '\n';
    if (m_file.write(bytes) != bytes.size() || !m_file.flush())
        return QCoreApplication::translate("cli", "%1: the change was not logged: %2")
            .arg(m_file.fileName(), m_file.errorString());
    return std::nullopt;
}

} // namespace quenvo::cli
