/*
 * Shared plumbing of the command line commands: printing whole UTF-8 lines, declaring the options
 * several commands take, reading their values, and opening the UDP endpoint those values describe.
 * Each reader returns either its value or a reason. openEndpoint and macArgument instead print the
 * reason through usageError or printError and return nothing, so their caller only has to stop.
 * Each option name is kept once as a constant, so the declarations and the lookups by name use the
 * same text.
 */
#include "cli/clicommon.h"

#include "commissioning/macaddress.h"
#include "devicelink/datagramsocket.h"
#include "devicelink/localinterface.h"
#include "devicelink/receivequeuewarning.h"
#include "devicelink/socketerror.h"
#include "devicelist/displaytext.h"
#include "ipaddress/dottedaddress.h"

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>

namespace quenvo::cli {

namespace {

// Names without leading dashes, the form QCommandLineOption is declared with and
// QCommandLineParser::value looks up.
const QString BindOption = QStringLiteral("bind");
const QString ToOption = QStringLiteral("to");
const QString ReceiveQueueOption = QStringLiteral("receive-queue");
const QString InterfaceOption = QStringLiteral("interface");
const QString WaitOption = QStringLiteral("wait");
const QString LogOption = QStringLiteral("log");

// Every byte is written, a zero byte too.
void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    // A newline is added only when the text lacks one, so a text already ending in one gets no
    // empty line after it. The flush after every call keeps progress visible while a run goes on.
    if (!text.endsWith(u'\n'))
        std::fputc('\n', stream);
    std::fflush(stream);
}

// "IP" or "IP:PORT".
std::optional<std::pair<Ipv4Address, quint16>> hostAndPort(const QString &text, quint16 defaultPort)
{
    const qsizetype colon = text.indexOf(u':');
    const std::optional<Octets> octets =
        dottedAddress(colon < 0 ? QStringView(text) : QStringView(text).first(colon));
    if (!octets)
        return std::nullopt;
    // Octets are packed most significant first, so the first dotted part ends up in the top byte.
    const Ipv4Address host{quint32((*octets)[0]) << 24 | quint32((*octets)[1]) << 16 |
                           quint32((*octets)[2]) << 8 | (*octets)[3]};
    if (colon < 0)
        return std::pair{host, defaultPort};
    bool ok = false;
    const uint port = text.sliced(colon + 1).toUInt(&ok);
    if (!ok || port > 65535)
        return std::nullopt;
    return std::pair{host, quint16(port)};
}

} // namespace

void printOut(const QString &text)
{
    print(stdout, text);
}

// Only one trailing newline is cut before control characters are made visible, so that newline is
// not shown as a control; print then ends the line itself.
void printError(const QString &text)
{
    // A message is one line, whatever names or file contents it quotes.
    print(stderr, withControlsShown(text.endsWith(u'\n') ? text.chopped(1) : text));
}

int usageError(const QString &message)
{
    printError(QStringLiteral("quenvo: %1").arg(message));
    return CannotStart;
}

QList<QCommandLineOption> networkOptions()
{
    return {
        {BindOption,
         QCoreApplication::translate(
             "cli", "Local address and port to listen on (default 0.0.0.0:9192, as the window). Port 0 "
                    "takes any free port."),
         QStringLiteral("ip[:port]"), QStringLiteral("0.0.0.0:9192")},
        {ToOption,
         QCoreApplication::translate(
             "cli", "Where requests go (default 255.255.255.255:9192, every display on the segment). A "
                    "single address reaches only what listens there."),
         QStringLiteral("ip[:port]"), QStringLiteral("255.255.255.255:9192")},
        {ReceiveQueueOption,
         QCoreApplication::translate(
             "cli", "The receive queue to ask the system for, in bytes (default %1; 0 keeps the "
                    "system's own). Replies that find it full are lost, and a search says how many.")
             .arg(UdpEndpoint::ReceiveBufferRequest),
         QStringLiteral("bytes"), QString::number(UdpEndpoint::ReceiveBufferRequest)},
        {InterfaceOption,
         QCoreApplication::translate(
             "cli", "Search, change and confirm only through this network card (e.g. eth0); repeat it for "
                    "several. Default: every card that is up."),
         QStringLiteral("name")},
    };
}

QCommandLineOption waitOption()
{
    return {WaitOption,
            QCoreApplication::translate(
                "cli", "How long the search that finds the displays collects replies (default 2)."),
            QStringLiteral("seconds"), QStringLiteral("2")};
}

QCommandLineOption logOption()
{
    return {LogOption,
            QCoreApplication::translate(
                "cli", "The change log to append to (default: changes.log in the program's data folder): a "
                       "line before each request leaves and one with its outcome, separated by tabs."),
            QStringLiteral("file")};
}

std::variant<int, QString> waitMilliseconds(const QCommandLineParser &parser, double minimum)
{
    return millisecondsOption(parser, WaitOption, minimum);
}

QString logFileName(const QCommandLineParser &parser)
{
    return parser.isSet(LogOption) ? parser.value(LogOption) : ChangeLog::defaultFileName();
}

std::variant<int, QString> millisecondsOption(const QCommandLineParser &parser, const QString &name,
                                              double minimum)
{
    bool ok = false;
    // Seconds may be fractional, and int(seconds * 1000) truncates: "2.5" becomes 2500 and
    // "0.0004" becomes 0. The upper bound of 3600 keeps the result at most 3,600,000, well inside
    // int.
    const double seconds = parser.value(name).toDouble(&ok);
    if (!ok || seconds < minimum || seconds > 3600)
        return QCoreApplication::translate("cli", "--%1 \"%2\" is no number of seconds from %3 to 3600")
            .arg(name, parser.value(name), QString::number(minimum));
    return int(seconds * 1000);
}

std::unique_ptr<UdpEndpoint> openEndpoint(const QCommandLineParser &parser)
{
    const auto local = hostAndPort(parser.value(BindOption), UdpEndpoint::DefaultPort);
    const auto destination = hostAndPort(parser.value(ToOption), UdpEndpoint::DefaultPort);
    // Both texts are parsed before either is reported, so the message names one option: --bind
    // when both fail, --to only when --bind was good.
    if (!local || !destination) {
        usageError(QCoreApplication::translate("cli", "--%1 \"%2\" is no IPv4 address with an optional port")
                       .arg(local ? ToOption : BindOption, parser.value(local ? ToOption : BindOption)));
        return nullptr;
    }
    bool isNumber = false;
    const int queueBytes = parser.value(ReceiveQueueOption).toInt(&isNumber);
    // 0 passes and is handed on as the request; only negative or non-integer text is refused.
    if (!isNumber || queueBytes < 0) {
        usageError(QCoreApplication::translate("cli", "--%1 \"%2\" is no number of bytes")
                       .arg(ReceiveQueueOption, parser.value(ReceiveQueueOption)));
        return nullptr;
    }
    QList<QByteArray> cards;
    const QList<LocalInterface> present = DatagramSocket::localInterfaces();
    // Each --interface name is compared, as local 8-bit bytes, with the cards the system reports.
    // The first unknown name stops the whole call, and its message lists the non-loopback cards.
    for (const QString &name : parser.values(InterfaceOption)) {
        const QByteArray card = name.toLocal8Bit();
        if (std::none_of(present.cbegin(), present.cend(),
                         [&card](const LocalInterface &interface) { return interface.name == card; })) {
            QStringList names;
            for (const LocalInterface &interface : present) {
                if (!interface.loopback)
                    names.append(interfaceText(interface, std::nullopt));
            }
            usageError(
                QCoreApplication::translate("cli", "--%1 \"%2\" is no network card that is up; these are: %3")
                    .arg(InterfaceOption, name, names.join(QStringLiteral(", "))));
            return nullptr;
        }
        cards.append(card);
    }
    auto endpoint =
        std::make_unique<UdpEndpoint>(local->first, local->second, destination->first, destination->second);
    endpoint->setReceiveBufferRequest(queueBytes);
    endpoint->setBroadcastInterfaces(cards);
    if (const SocketOutcome opened = endpoint->open(); !opened) {
        // AddressInUse gets a message naming the port and asking to close the other program; every
        // other failure is printed on one line through socketFailureLine.
        if (opened.failure().kind == SocketFailure::Kind::AddressInUse)
            printError(QCoreApplication::translate(
                           "cli", "quenvo: UDP port %1 is in use by another program, most likely the Quenvo "
                                  "window; close it and try again.")
                           .arg(local->second));
        else
            printError(QCoreApplication::translate("cli", "quenvo: cannot open UDP port %1: %2")
                           .arg(local->second)
                           .arg(socketFailureLine(opened.failure())));
        return nullptr;
    }
    // A short receive queue loses replies of a large building: said once, at the start.
    if (const auto warning =
            receiveQueueWarning(endpoint->receiveBufferRequest(), endpoint->receiveBufferBytes()))
        printError(QStringLiteral("quenvo: ") + *warning);
    return endpoint;
}

std::optional<QByteArray> macArgument(const QCommandLineParser &parser, const QString &usage)
{
    const QStringList arguments = parser.positionalArguments();
    // Exactly one positional argument is allowed: none or two both print `usage`.
    if (arguments.size() != 1) {
        usageError(usage);
        return std::nullopt;
    }
    const std::optional<QByteArray> mac = parseMac(arguments.first());
    if (!mac)
        usageError(QCoreApplication::translate(
                       "cli", "\"%1\" is no MAC address (00-1A-2B-3C-4D-5E, 00:1a:2b:3c:4d:5e or 12 "
                              "hexadecimal digits)")
                       .arg(arguments.first()));
    return mac;
}

QString socketFailureLine(const SocketFailure &failure)
{
    // simplified() turns line breaks and runs of whitespace into single spaces, so a multi-line
    // system message fits one line.
    return socketFailureText(failure).simplified();
}

void printLogFailure(const ChangeLogFailure &failure)
{
    printError(QStringLiteral("quenvo: %1").arg(changeLogFailureText(failure)));
}

// Returns NotAllDone rather than CannotStart, because the command had already started.
int searchNotSent(const SocketFailure &failure)
{
    printError(QCoreApplication::translate("cli", "quenvo: the search could not be sent: %1")
                   .arg(socketFailureLine(failure)));
    return NotAllDone;
}

} // namespace quenvo::cli
