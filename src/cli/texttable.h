#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quenvo {

// Rows laid out in columns for a terminal, two spaces apart, each column as wide as its
// widest cell; Chinese characters count two columns, as a terminal shows them. The last
// column is not padded. Every line ends with a line feed. A control character in a cell
// shows as a symbol (displaytext.h): no cell can break, cut or reorder the table.
QString alignedTable(QList<QStringList> rows);

// How many terminal columns the text takes.
int terminalWidth(const QString &text);

} // namespace quenvo
