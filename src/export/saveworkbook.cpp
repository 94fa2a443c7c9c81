#include "export/saveworkbook.h"

#include "export/replacementfile.h"
#include "export/xlsworkbook.h"
#include "export/xlsxworkbook.h"

#include <QFile>

namespace quenvo {

namespace {

// Checked before anything is written: a table too long for its sheet is refused at
// once rather than after a long write.
SaveOutcome checkRowLimit(WorkbookFormat format, qsizetype rowCount)
{
    const qsizetype maxRows = format == WorkbookFormat::Xls ? MaxXlsRows : MaxXlsxRows;
    if (rowCount <= maxRows)
        return {};
    return failed(SaveFailure{
        .kind = SaveFailure::Kind::TooManyRows, .format = format, .rowCount = rowCount, .rowLimit = maxRows});
}

SaveOutcome writeWorkbook(const ReplacementFile &file, WorkbookFormat format, const SheetRows &rows)
{
    if (format == WorkbookFormat::Xlsx)
        return writeXlsxWorkbook(file.path(), rows); // the writer opens the file by name
    QFile device;
    // Unbuffered: the writer hands over large pieces, and a failed write reports its cause.
    if (!device.open(file.descriptor(), QIODevice::WriteOnly | QIODevice::Unbuffered,
                     QFileDevice::DontCloseHandle))
        return failed(SaveFailure{.kind = SaveFailure::Kind::CannotWrite, .reason = device.errorString()});
    return writeXlsWorkbook(device, rows);
}

} // namespace

WorkbookFormat workbookFormatFor(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive) ? WorkbookFormat::Xls
                                                                         : WorkbookFormat::Xlsx;
}

SaveOutcome saveTableAsWorkbook(const QString &fileName, const SheetRows &rows)
{
    const WorkbookFormat format = workbookFormatFor(fileName);
    if (SaveOutcome fits = checkRowLimit(format, rows.rowCount); !fits)
        return fits;
    ReplacementFile file;
    if (SaveOutcome opened = file.open(fileName); !opened)
        return opened;
    if (SaveOutcome written = writeWorkbook(file, format, rows); !written)
        return written;
    return file.commit();
}

} // namespace quenvo
