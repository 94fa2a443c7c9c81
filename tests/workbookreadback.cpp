/*
 * Runs the Python reader script on a workbook and turns its JSON output into a ReadBack holding
 * the format, sheet names, cell texts, non-text cell names and column widths.
 */
#include "workbookreadback.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace Qt::StringLiterals;

ReadBack readBack(const QString &path)
{
    QProcess reader;
    reader.start(QStringLiteral(QUENVO_PYTHON), {QStringLiteral(QUENVO_TESTS_DIR "/read_workbook.py"), path});
    ReadBack result;
    // A reader that is still running after two minutes, crashes or exits with a nonzero code
    // yields only an error with its stderr, and the other fields stay empty.
    if (!reader.waitForFinished(120000) || reader.exitStatus() != QProcess::NormalExit ||
        reader.exitCode() != 0) {
        result.error = u"reader failed: "_s + QString::fromUtf8(reader.readAllStandardError());
        return result;
    }
    // Output that is not a JSON object gives an empty object, so every field then comes out empty
    // with no error.
    const QJsonObject json = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    result.format = json["format"_L1].toString();
    for (const QJsonValue &sheet : json["sheets"_L1].toArray())
        result.sheets << sheet.toString();
    const QJsonObject cells = json["cells"_L1].toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it)
        result.cells[it.key()] = it.value().toString();
    for (const QJsonValue &name : json["nontext"_L1].toArray())
        result.nonText << name.toString();
    const QJsonObject widths = json["widths"_L1].toObject();
    for (auto it = widths.begin(); it != widths.end(); ++it)
        result.widths[it.key()] = it.value().toDouble();
    return result;
}
