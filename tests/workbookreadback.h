#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// A workbook as an independent reader sees it: openpyxl for .xlsx, xlrd for .xls
// (read_workbook.py), so a test never checks a writer with its own code.
using SheetCells = QMap<QString, QString>; // non-empty cells of the first sheet, "A1" → text

struct ReadBack
{
    QString error;  // empty when the reader could read the file
    QString format; // "xls" or "xlsx", told by the file's content
    QStringList sheets;
    SheetCells cells;
    QStringList nonText;          // cells that hold anything but text
    QMap<QString, double> widths; // "A" → width in characters, for columns given one
};

ReadBack readBack(const QString &path);
