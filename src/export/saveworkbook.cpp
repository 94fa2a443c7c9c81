#include "export/saveworkbook.h"

#include "export/replacementfile.h"
#include "export/xlsworkbook.h"
#include "export/xlsxworkbook.h"

#include <QCoreApplication>
#include <QFile>

namespace quenvo {

namespace {

// Checked before anything is written: a table too long for its sheet is refused at
// once rather than after a long write.
std::optional<QString> rowLimitProblem(WorkbookFormat format, qsizetype rowCount)
{
    const bool xls = format == WorkbookFormat::Xls;
    const qsizetype maxRows = xls ? MaxXlsRows : MaxXlsxRows;
    if (rowCount <= maxRows)
        return std::nullopt;
    const QString problem = QCoreApplication::translate("SaveFile", "表格有 %1 行，而 %2 文件最多容纳 %3 行")
                                .arg(rowCount)
                                .arg(xls ? QStringLiteral(".xls") : QStringLiteral(".xlsx"))
                                .arg(maxRows);
    return xls ? problem + QCoreApplication::translate("SaveFile", "；请保存为 .xlsx 文件") : problem;
}

std::optional<QString> writeWorkbook(const ReplacementFile &file, WorkbookFormat format,
                                     const SheetRows &rows)
{
    if (format == WorkbookFormat::Xlsx)
        return writeXlsxWorkbook(file.path(), rows); // the writer opens the file by name
    QFile device;
    // Unbuffered: the writer hands over large pieces, and a failed write reports its cause.
    if (!device.open(file.descriptor(), QIODevice::WriteOnly | QIODevice::Unbuffered,
                     QFileDevice::DontCloseHandle))
        return QCoreApplication::translate("SaveFile", "写入文件失败：%1").arg(device.errorString());
    return writeXlsWorkbook(device, rows);
}

} // namespace

WorkbookFormat workbookFormatFor(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive) ? WorkbookFormat::Xls
                                                                         : WorkbookFormat::Xlsx;
}

std::optional<QString> saveTableAsWorkbook(const QString &fileName, const SheetRows &rows)
{
    const WorkbookFormat format = workbookFormatFor(fileName);
    if (std::optional<QString> problem = rowLimitProblem(format, rows.rowCount))
        return problem;
    ReplacementFile file;
    if (std::optional<QString> failure = file.open(fileName))
        return failure;
    if (std::optional<QString> failure = writeWorkbook(file, format, rows))
        return failure;
    return file.commit();
}

} // namespace quenvo
