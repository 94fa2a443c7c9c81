#include "cli/texttable.h"

#include "cli/terminal.h"
#include "devicelist/displaytext.h"

#include <algorithm>

namespace quenvo {

int terminalWidth(const QString &text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4())
        width += characterColumns(c);
    return width;
}

QString alignedTable(QList<QStringList> rows)
{
    for (QStringList &row : rows) {
        for (QString &cell : row)
            cell = withControlsShown(std::move(cell));
    }
    QList<int> widths;
    for (const QStringList &row : std::as_const(rows)) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (widths.size() <= column)
                widths.append(0);
            widths[column] = std::max(widths[column], terminalWidth(row[column]));
        }
    }
    QString text;
    for (const QStringList &row : std::as_const(rows)) {
        QString line;
        for (qsizetype column = 0; column < row.size(); ++column) {
            line += row[column];
            if (column + 1 < row.size())
                line += QString(widths[column] - terminalWidth(row[column]) + 2, u' ');
        }
        // Trailing blanks of empty last cells mean nothing.
        while (line.endsWith(u' '))
            line.chop(1);
        text += line + u'\n';
    }
    return text;
}

} // namespace quenvo
