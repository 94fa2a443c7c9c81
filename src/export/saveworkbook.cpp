#include "export/saveworkbook.h"

#include "export/replacementfile.h"
#include "export/xlsworkbook.h"
#include "export/xlsxworkbook.h"

#include <QCoreApplication>
#include <QFile>

#include <optional>

namespace quenvo {

namespace {

// Checked before anything is written: a table too long for its sheet is refused at
// once rather than after a long write.
SaveOutcome checkRowLimit(WorkbookFormat format, qsizetype rowCount)
{
    const qsizetype maxRows = format == WorkbookFormat::Xls ? MaxXlsRows : MaxXlsxRows;
    if (rowCount <= maxRows)
        return {};
    return failed(SaveFailure{SaveFailure::Kind::TooManyRows, {}, format, rowCount, maxRows});
}

SaveOutcome notSaved(const std::optional<QString> &failure)
{
    if (!failure)
        return {};
    return failed(SaveFailure{SaveFailure::Kind::NotSaved, *failure});
}

SaveOutcome writeWorkbook(const ReplacementFile &file, WorkbookFormat format, const SheetRows &rows)
{
    if (format == WorkbookFormat::Xlsx)
        return notSaved(writeXlsxWorkbook(file.path(), rows)); // the writer opens the file by name
    QFile device;
    // Unbuffered: the writer hands over large pieces, and a failed write reports its cause.
    if (!device.open(file.descriptor(), QIODevice::WriteOnly | QIODevice::Unbuffered,
                     QFileDevice::DontCloseHandle))
        return failed(SaveFailure{SaveFailure::Kind::CannotOpenFile, device.errorString()});
    return notSaved(writeXlsWorkbook(device, rows));
}

} // namespace

WorkbookFormat workbookFormatFor(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive) ? WorkbookFormat::Xls
                                                                         : WorkbookFormat::Xlsx;
}

QString saveFailureText(const SaveFailure &failure)
{
    switch (failure.kind) {
    case SaveFailure::Kind::TooManyRows:
        if (failure.format == WorkbookFormat::Xls)
            return QCoreApplication::translate("SaveFailure",
                                               "表格有 %1 行，而 %2 文件最多容纳 %3 行；请保存为 .xlsx 文件")
                .arg(failure.rowCount)
                .arg(QStringLiteral(".xls"))
                .arg(failure.rowLimit);
        return QCoreApplication::translate("SaveFailure", "表格有 %1 行，而 %2 文件最多容纳 %3 行")
            .arg(failure.rowCount)
            .arg(QStringLiteral(".xlsx"))
            .arg(failure.rowLimit);
    case SaveFailure::Kind::CannotOpenFile:
        return QCoreApplication::translate("SaveFailure", "写入文件失败：%1").arg(failure.detail);
    case SaveFailure::Kind::NotSaved:
        break;
    }
    return failure.detail;
}

SaveOutcome saveTableAsWorkbook(const QString &fileName, const SheetRows &rows)
{
    const WorkbookFormat format = workbookFormatFor(fileName);
    if (SaveOutcome fits = checkRowLimit(format, rows.rowCount); !fits)
        return fits;
    ReplacementFile file;
    if (SaveOutcome opened = notSaved(file.open(fileName)); !opened)
        return opened;
    if (SaveOutcome written = writeWorkbook(file, format, rows); !written)
        return written;
    return notSaved(file.commit());
}

} // namespace quenvo
