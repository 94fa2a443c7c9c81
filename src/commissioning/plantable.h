#pragma once

#include "commissioning/planfailure.h"
#include "result/result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quenvo {

// The cells of a plan file before they mean anything: one entry per non-empty row, with
// the line (CSV) or sheet row (workbooks) it starts on, counted from 1.
struct PlanTableRow
{
    int line = 0;
    QStringList cells;
};

using PlanTable = QList<PlanTableRow>;

using PlanTableResult = Result<PlanTable, PlanFailure>;

// The readers keep to the bounds of planlimits.h.

// CSV: UTF-8 with or without a byte order mark, or, when the bytes are no UTF-8, code page
// 936 as a Chinese spreadsheet program saves it; a file that is neither is refused at its
// first line that is neither. Quoted fields may hold commas, quotes and line breaks.
PlanTableResult readCsvTable(QByteArrayView bytes);
// The first sheet of an Office Open XML workbook, the package opened by name.
PlanTableResult readXlsxTable(const QString &fileName);
// The first sheet of a classic Excel workbook, read from the open regular file
// `descriptor` by a reader process of its own (xlsreader.h).
PlanTableResult readXlsTable(int descriptor);

} // namespace quenvo
