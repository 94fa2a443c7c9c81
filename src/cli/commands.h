#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QString>

namespace quenvo::cli {

// One command of the command line: what --help says of it, its options and what it does.
struct Command
{
    QString name;
    QString arguments; // after the options in the synopsis, e.g. "MAC"
    QString summary;
    void (*addOptions)(QCommandLineParser &parser);
    int (*run)(const QCommandLineParser &parser);
};

const QList<Command> &commands();

void addSearchOptions(QCommandLineParser &parser);
int runSearch(const QCommandLineParser &parser);
void addSetOptions(QCommandLineParser &parser);
int runSet(const QCommandLineParser &parser);
void addRestartOptions(QCommandLineParser &parser);
int runRestart(const QCommandLineParser &parser);
void addApplyOptions(QCommandLineParser &parser);
int runApply(const QCommandLineParser &parser);

} // namespace quenvo::cli
