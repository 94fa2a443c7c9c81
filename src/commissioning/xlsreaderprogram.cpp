#include "commissioning/xlsreaderprogram.h"

#include <QFileInfo>

namespace quenvo {

namespace {

QString &chosenProgram()
{
    static QString program;
    return program;
}

} // namespace

QString xlsReaderProgram()
{
    if (!chosenProgram().isEmpty())
        return chosenProgram();
    // The program's own file, whatever name or link started it.
    const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return folder + QStringLiteral("/../libexec/quenvo/quenvo-xlsreader");
}

void setXlsReaderProgram(const QString &program)
{
    chosenProgram() = program;
}

} // namespace quenvo
