#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

namespace quenvo::cli {

// One command of the command line: what it takes, what --help says of it and what it does.
// Its options are parsed and listed from this one declaration.
struct Command
{
    QString name;
    QString arguments;     // after the options in the synopsis, e.g. "MAC"
    QString argumentsHelp; // what they are
    QString summary;
    QList<QCommandLineOption> options; // its own; every command also takes the network options
    int (*run)(const QCommandLineParser &parser);
};

const QList<Command> &commands();

QList<QCommandLineOption> searchOptions();
int runSearch(const QCommandLineParser &parser);
QList<QCommandLineOption> setOptions();
int runSet(const QCommandLineParser &parser);
QList<QCommandLineOption> restartOptions();
int runRestart(const QCommandLineParser &parser);
QList<QCommandLineOption> applyOptions();
int runApply(const QCommandLineParser &parser);

} // namespace quenvo::cli
