#pragma once

#include <QCommandLineParser>
#include <QString>

#include <variant>

namespace quenvo::cli {

// What set and apply share: how far to trust, how long to wait, where to log.
struct ChangeOptions
{
    bool force = false;    // send despite problems that can be overridden
    bool verify = true;    // search until the display reports the new values
    int waitMs = 2000;     // the first search, which learns what the displays report
    int timeoutMs = 30000; // how long verifying goes on
    QString logFile;       // empty: no log
};

void addChangeOptions(QCommandLineParser &parser);
std::variant<ChangeOptions, QString> readChangeOptions(const QCommandLineParser &parser);

} // namespace quenvo::cli
