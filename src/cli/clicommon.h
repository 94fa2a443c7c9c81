#pragma once

#include "commissioning/changelog.h"
#include "devicelink/socketerror.h"
#include "devicelink/udpendpoint.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace quenvo::cli {

// Exit statuses of every command.
inline constexpr int Success = 0;
inline constexpr int NotAllDone = 1;  // a display did not take or verify its change, or refused
inline constexpr int CannotStart = 2; // bad arguments, an unreadable plan, the port in use

// Lines on standard output and standard error, UTF-8, flushed at once so that progress
// shows while a long run goes on.
void printOut(const QString &text);
void printError(const QString &text);

// The options more than one command takes, each declared here once.
QList<QCommandLineOption> networkOptions(); // --bind, --to, --receive-queue: every command
QCommandLineOption waitOption();            // --wait: how long the first search collects replies
QCommandLineOption logOption();             // --log: the change log to append to

// --wait in milliseconds, at least `minimum` seconds; the reason when it is no such number.
std::variant<int, QString> waitMilliseconds(const QCommandLineParser &parser, double minimum);

// The change log --log names, else the one the window writes too.
QString logFileName(const QCommandLineParser &parser);

// A number of seconds from an option, at least `minimum`, at most one hour; the reason when
// the text is no such number.
std::variant<int, QString> millisecondsOption(const QCommandLineParser &parser, const QString &name,
                                              double minimum = 0);

// Opens the endpoint the network options describe; prints why and gives none when it cannot
// be opened.
std::unique_ptr<UdpEndpoint> openEndpoint(const QCommandLineParser &parser);

// The one MAC address a command names; none once the usage error, with `usage` as the
// example of a right call, has been printed.
std::optional<QByteArray> macArgument(const QCommandLineParser &parser, const QString &usage);

// A failure to open or send on one line, as every message of the command line shows it.
QString socketFailureLine(const SocketFailure &failure);

// Says on standard error that the change log lost a line.
void printLogFailure(const ChangeLogFailure &failure);

// Says on standard error that a search could not be sent; NotAllDone.
int searchNotSent(const SocketFailure &failure);

// The one way a command fails before it starts: the message on standard error, prefixed
// with the program's name, and CannotStart.
int usageError(const QString &message);

} // namespace quenvo::cli
