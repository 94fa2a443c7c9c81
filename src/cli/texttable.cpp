#include "cli/texttable.h"

#include "cli/terminal.h"
#include "devicelist/displaytext.h"

#include <algorithm>

namespace quenvo {

namespace {

// A description column narrower than this reads as a ribbon of short lines.
constexpr int MinimumDescriptionColumns = 30;

// The pieces a line may break between: words, and each Chinese character on its own, with
// the punctuation that must not begin or end a line kept on the right piece.
struct LinePiece
{
    QString text;
    bool spaceBefore = false;
};

QList<LinePiece> linePieces(const QString &line)
{
    static const QString closing = QStringLiteral("，。；：、）」”！？");
    static const QString opening = QStringLiteral("（「“");
    QList<LinePiece> pieces;
    bool space = false;
    bool inWord = false; // the last piece is a word still growing
    for (const QChar c : line) {
        if (c == u' ') {
            space = true;
            inWord = false;
        } else if (terminalWidth(QString(c)) == 2 || closing.contains(c)) {
            const bool glued = !pieces.isEmpty() && !space &&
                               (closing.contains(c) || opening.contains(pieces.last().text.back()));
            if (glued)
                pieces.last().text += c;
            else
                pieces.append({QString(c), space});
            space = false;
            inWord = false;
        } else if (inWord || (!pieces.isEmpty() && !space && opening.contains(pieces.last().text.back()))) {
            pieces.last().text += c;
            inWord = true;
        } else {
            pieces.append({QString(c), space});
            space = false;
            inWord = true;
        }
    }
    return pieces;
}

// The text in lines of at most `columns`, each line feed in it starting a new line.
QStringList brokenLines(const QString &text, int columns)
{
    QStringList lines;
    for (const QString &line : text.split(u'\n')) {
        lines.append(QString());
        int width = 0;
        for (const LinePiece &piece : linePieces(line)) {
            const int pieceWidth = terminalWidth(piece.text);
            const bool space = piece.spaceBefore && !lines.last().isEmpty();
            if (!lines.last().isEmpty() && width + int(space) + pieceWidth > columns) {
                lines.append(QString());
                width = 0;
            } else if (space) {
                lines.last() += u' ';
                ++width;
            }
            lines.last() += piece.text;
            width += pieceWidth;
        }
    }
    return lines;
}

// The lines, each indented by `indent` spaces (an empty one stays empty) and ended.
QString indentedLines(const QStringList &lines, int indent)
{
    QString text;
    for (const QString &line : lines)
        text += (line.isEmpty() ? QString() : QString(indent, u' ') + line) + u'\n';
    return text;
}

} // namespace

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

QString wrappedText(const QString &text, int width, int indent)
{
    return indentedLines(brokenLines(text, width - indent), indent);
}

QString definitionList(const QList<std::pair<QString, QString>> &rows, int width, int indent, int nameColumns)
{
    for (const auto &row : rows)
        nameColumns = std::max(nameColumns, terminalWidth(row.first));
    const int besideColumn = indent + nameColumns + 2;
    const bool beside = width - besideColumn >= MinimumDescriptionColumns;
    const int descriptionColumn = beside ? besideColumn : indent + 4;
    QString text;
    for (const auto &[name, description] : rows) {
        QStringList lines = brokenLines(description, width - descriptionColumn);
        QString first = QString(indent, u' ') + name;
        if (beside) {
            first += QString(besideColumn - indent - terminalWidth(name), u' ') + lines.takeFirst();
            while (first.endsWith(u' '))
                first.chop(1);
        }
        text += first + u'\n' + indentedLines(lines, descriptionColumn);
    }
    return text;
}

} // namespace quenvo
