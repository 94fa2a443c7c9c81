/*
 * Builds device tables from arbitrary bytes and checks that saving them as .xlsx and as .xls, then
 * reading them back with WorkbookReader, gives exactly the expected sheet. expectedSheet predicts
 * each cell's text through savedCellText and carriableText, keyed by cellAddress.
 * checkWorkbookRoundTrip saves each format to a fixed path in the folder and reads it back.
 * firstDifference then names the first cell that does not match.
 */
#include "workbookcheck.h"

#include "workbookreader.h"

#include "devicelist/tablesheet.h"
#include "export/saveworkbook.h"
#include "export/workbookcontent.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace quenvo {

namespace {

// What a sheet shows of the table, and whether some cell is too long for a sheet.
struct ExpectedSheet
{
    // Holds only the non-empty cells, keyed by sheet address, as the reader reports them.
    QMap<QString, QString> cells;
    bool tooLong = false;
};

ExpectedSheet expectedSheet(const std::vector<DeviceRowCells> &rows)
{
    ExpectedSheet sheet;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < DeviceColumnCount; ++column) {
            const QString text = carriableText(savedCellText(rows[row][column], column));
            // Once set, tooLong stays set: one cell past MaxCellTextLength means the whole table
            // must be refused.
            sheet.tooLong = sheet.tooLong || text.size() > MaxCellTextLength;
            if (!text.isEmpty())
                sheet.cells.insert(cellAddress(row, column), text);
        }
    }
    return sheet;
}

QString firstDifference(const QMap<QString, QString> &read, const QMap<QString, QString> &expected)
{
    // Expected cells are checked first, then any extra cells in the sheet; both loops follow
    // QMap's sorted key order.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        if (!read.contains(it.key()))
            return QStringLiteral("%1 is missing").arg(it.key());
        if (read.value(it.key()) != it.value())
            return QStringLiteral("%1 reads \"%2\" instead of \"%3\"")
                .arg(it.key(), read.value(it.key()), it.value());
    }
    for (auto it = read.begin(); it != read.end(); ++it) {
        if (!expected.contains(it.key()))
            return QStringLiteral("%1 holds \"%2\", which the table does not").arg(it.key(), it.value());
    }
    // An empty text means the sheets match.
    return {};
}

} // namespace

std::vector<DeviceRowCells> workbookRowsFromBytes(QByteArrayView bytes)
{
    // The table starts with one row, so empty input gives a single row of empty cells.
    std::vector<DeviceRowCells> rows(1);
    int column = 0;
    while (!bytes.isEmpty()) {
        qsizetype length = quint8(bytes.front());
        bytes = bytes.sliced(1);
        // The bytes 255 34 12 give the length 34 | 12 << 8 = 3106. With fewer than two bytes left,
        // 255 itself is the length.
        if (length == 255 && bytes.size() >= 2) {
            length = quint8(bytes[0]) | quint8(bytes[1]) << 8;
            bytes = bytes.sliced(2);
        }
        // A length past the end takes what is left, so truncated input still fills a last cell.
        length = std::min(length, bytes.size());
        // A new row starts only when a cell arrives for it. Cells the input does not reach stay
        // empty.
        if (column == DeviceColumnCount) {
            rows.emplace_back();
            column = 0;
        }
        rows.back()[column++] = bytes.first(length).toByteArray();
        bytes = bytes.sliced(length);
    }
    return rows;
}

std::optional<QString> checkWorkbookRoundTrip(const std::vector<DeviceRowCells> &rows, const QString &folder,
                                              WorkbookReader &reader)
{
    const ExpectedSheet expected = expectedSheet(rows);
    for (const char *format : {"xlsx", "xls"}) {
        const QString path = QDir(folder).filePath(QStringLiteral("table.") + QLatin1String(format));
        // Removing the earlier file keeps one input's save from being seen by the exists check or
        // the reader for the next input.
        QFile::remove(path);
        if (const SaveOutcome saved = saveTableAsWorkbook(path, cellRowsSheet(rows)); !saved) {
            // A refused save passes only for a table with a too-long cell, and only when no file
            // was left behind.
            if (expected.tooLong && !QFile::exists(path))
                continue;
            return QStringLiteral(".%1 refused: %2")
                .arg(QLatin1String(format), saveFailureText(saved.failure()));
        }
        if (expected.tooLong)
            return QStringLiteral(".%1 saved a cell too long for a sheet").arg(QLatin1String(format));

        // The same reader process serves both formats and every input.
        const WorkbookReader::Sheet sheet = reader.read(path);
        if (!sheet.error.isEmpty())
            return QStringLiteral(".%1 does not read back: %2").arg(QLatin1String(format), sheet.error);
        if (!sheet.nonText.isEmpty())
            return QStringLiteral(".%1 holds cells that are not text: %2")
                .arg(QLatin1String(format), sheet.nonText.join(u", "));
        if (const QString difference = firstDifference(sheet.cells, expected.cells); !difference.isEmpty())
            return QStringLiteral(".%1: %2").arg(QLatin1String(format), difference);
    }
    return std::nullopt;
}

} // namespace quenvo
