#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace quenvo {

// Rows laid out in columns for a terminal, two spaces apart, each column as wide as its
// widest cell; Chinese characters count two columns, as a terminal shows them. The last
// column is not padded. Every line ends with a line feed. A control character in a cell
// shows as a symbol (displaytext.h): no cell can break, cut or reorder the table.
QString alignedTable(QList<QStringList> rows);

// How many terminal columns the text takes.
int terminalWidth(const QString &text);

// Text for a terminal `width` columns wide, every line indented by `indent` spaces and
// ending with a line feed. Lines break between words and between Chinese characters, never
// inside a word: a word wider than the line (a CSV header, a path) gets a line of its own
// and runs over rather than being split. A line feed in the text starts a new line.
QString wrappedText(const QString &text, int width, int indent);

// Names with their descriptions, as --help lists options: the names indented by `indent`,
// each description wrapped beside its name in a column of its own, after the widest name
// or `nameColumns`, whichever is wider (so that lists one after another line up); when
// that leaves the column too narrow to read, each description goes under its name instead.
QString definitionList(const QList<std::pair<QString, QString>> &rows, int width, int indent,
                       int nameColumns = 0);

} // namespace quenvo
