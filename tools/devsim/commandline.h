#pragma once

#include "displaysimulator.h"

#include <QCommandLineParser>
#include <QHostAddress>
#include <QString>

#include <variant>

namespace quenvo {

struct SimulatorOptions
{
    QHostAddress address = QHostAddress(QHostAddress::AnyIPv4);
    quint16 port = 9192;
    // Real displays broadcast their replies; on loopback they must go to the asker.
    bool replyToSender = false;
    quint16 replyPort = 9192;
    int repliesPerSecond = 0;
    SimulatorSettings simulator;
};

// Declares every option, with its --help text.
void addSimulatorOptions(QCommandLineParser &parser);

// The options of a processed command line, or what is wrong with it.
std::variant<SimulatorOptions, QString> readSimulatorOptions(const QCommandLineParser &parser);

} // namespace quenvo
