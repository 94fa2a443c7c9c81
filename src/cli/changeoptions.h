#pragma once

#include "commissioning/changecheck.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

#include <variant>

namespace quenvo::cli {

// What set and apply share: what to let through, how long to wait, where to log.
struct ChangeOptions
{
    CheckOptions check;    // overrides per problem kind, this computer's addresses
    bool verify = true;    // search until the display reports the new values
    int waitMs = 2000;     // the first search, which learns what the displays report
    int timeoutMs = 30000; // how long confirming goes on
    QString logFile;       // the change log
};

// The options of set and apply, after their own.
QList<QCommandLineOption> changeOptions();
std::variant<ChangeOptions, QString> readChangeOptions(const QCommandLineParser &parser);

// "--allow-conflict", "--allow-unusual" or "force column": what let a problem through.
QString overrideText(ChangeProblem::Override override);

} // namespace quenvo::cli
