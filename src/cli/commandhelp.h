#pragma once

#include "cli/commands.h"

#include <QCommandLineOption>
#include <QString>

namespace quenvo::cli {

// -h, --help: the option every command takes.
QCommandLineOption helpOption();

// What --help prints, laid out for a terminal `width` columns wide: the reference of every
// command and of plan files, or one command's.
QString referenceHelp(int width);
QString commandHelp(const Command &command, int width);

} // namespace quenvo::cli
