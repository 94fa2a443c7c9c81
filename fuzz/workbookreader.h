#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace quenvo {

// The cells of a workbook's first sheet as an independent reader sees them: xlrd for .xls,
// openpyxl for .xlsx (tests/read_workbook.py). One Python process serves every file,
// since starting one per file would cost more than the writing it checks.
class WorkbookReader final
{
public:
    struct Sheet
    {
        QString error;                // empty when the reader could read the file
        QMap<QString, QString> cells; // non-empty cells, "A1" → text
        QStringList nonText;          // cells that hold anything but text
    };

    WorkbookReader() = default;
    ~WorkbookReader();
    Q_DISABLE_COPY_MOVE(WorkbookReader)

    Sheet read(const QString &path);

private:
    bool ensureRunning(QString &error);

    QProcess m_process;
};

} // namespace quenvo
