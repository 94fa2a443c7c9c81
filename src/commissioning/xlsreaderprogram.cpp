/*
 * Gives the reader's path: the one set with setXlsReaderProgram() if there is one, else the
 * installed one.
 */
#include "commissioning/xlsreaderprogram.h"

#include "installlayout/installedfiles.h"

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
    // An empty name unsets the choice.
    if (!chosenProgram().isEmpty())
        return chosenProgram();
    return installed::xlsReaderProgram();
}

void setXlsReaderProgram(const QString &program)
{
    chosenProgram() = program;
}

} // namespace quenvo
