#pragma once

#include <QFile>
#include <QString>

#include <optional>

namespace quenvo::cli {

// The file that --log appends one line per change to, opened before anything is sent so a
// run never changes displays it cannot record.
class ChangeLogFile final
{
public:
    ChangeLogFile() = default;
    Q_DISABLE_COPY_MOVE(ChangeLogFile)

    // No name: nothing is logged. The reason when the file cannot be opened for appending.
    std::optional<QString> open(const QString &fileName);
    // Appends the line and flushes it; the reason when it was not written.
    std::optional<QString> append(const QString &line);

private:
    QFile m_file;
};

} // namespace quenvo::cli
