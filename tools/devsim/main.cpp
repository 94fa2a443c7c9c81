// quenvo-devsim: simulated floor-indicator displays for tests, benchmarks and demos.
#include "commandline.h"
#include "programversion.h"
#include "simulatorservice.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quenvo-devsim"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(quenvo::ProgramVersion));

    QCommandLineParser parser;
    quenvo::addSimulatorOptions(parser);
    parser.process(app);

    // The result holds either the options or a failure text. Exit status 2 marks a bad command
    // line, and 1 marks a service that could not start.
    auto options = quenvo::readSimulatorOptions(parser);
    if (const QString *failure = std::get_if<QString>(&options)) {
        std::fprintf(stderr, "quenvo-devsim: %s\n", qPrintable(*failure));
        return 2;
    }
    quenvo::SimulatorService service(std::get<quenvo::SimulatorOptions>(std::move(options)));
    // The failure text is passed through simplified() so its line breaks fold into the single
    // stderr line.
    if (const auto failure = service.start()) {
        std::fprintf(stderr, "quenvo-devsim: %s\n", qPrintable(failure->simplified()));
        return 1;
    }
    // Until the event loop ends, received datagrams reach the service through its connection to
    // the endpoint.
    return app.exec();
}
