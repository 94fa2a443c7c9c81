/*
 * Declares the simulator's command-line options and turns a processed parser into SimulatorOptions
 * or a one-line reason. addSimulatorOptions must run on the parser before it processes the
 * arguments, and readSimulatorOptions reads them afterwards. Checks run in a fixed order and stop
 * at the first failure: bind address, numbers, quirks, generation start, explicit and generated
 * displays, reply totals, ignored MACs, and finally duplicate MACs across all displays.
 */
#include "commandline.h"

#include "deviceoption.h"

#include "ipaddress/macaddress.h"

#include <QSet>

namespace quenvo {

namespace {

namespace Option {
// Both functions use the same name constants, so a declared option and the one that is read cannot
// drift apart.
const QString Address = QStringLiteral("address");
const QString Port = QStringLiteral("port");
const QString ReplyToSender = QStringLiteral("reply-to-sender");
const QString ReplyPort = QStringLiteral("reply-port");
const QString Device = QStringLiteral("device");
const QString Generate = QStringLiteral("generate");
const QString FirstMac = QStringLiteral("first-mac");
const QString FirstIp = QStringLiteral("first-ip");
const QString Quirks = QStringLiteral("quirks");
const QString RestartSilence = QStringLiteral("restart-silence");
const QString Rate = QStringLiteral("rate");
const QString Repeat = QStringLiteral("repeat");
const QString IgnoreSet = QStringLiteral("ignore-set");
const QString RestartOnSet = QStringLiteral("restart-on-set");
} // namespace Option

// Far more than any building or benchmark needs, and still a list that fits in memory.
constexpr int MaxGenerated = 1'000'000;
// This caps displays times --repeat, the number of datagrams a single search would produce.
constexpr qint64 MaxRepliesPerSearch = 10'000'000;

// Reads a whole number in [minimum, maximum] into `target`; false, and the reason in
// `failure`, when the option's value is not one.
template <typename T>
bool readNumber(T &target, const QCommandLineParser &parser, const QString &name, int minimum, int maximum,
                QString &failure)
{
    // toInt fails on empty or non-numeric text and on values beyond int, so all of these end up in
    // the same message.
    bool ok = false;
    const QString text = parser.value(name);
    const int value = text.toInt(&ok);
    if (!ok || value < minimum || value > maximum) {
        failure = QStringLiteral("--%1 must be a whole number from %2 to %3, not \"%4\"")
                      .arg(name, QString::number(minimum), QString::number(maximum), text);
        return false;
    }
    // Each caller's range fits its target type, so this narrowing keeps the value. For example,
    // --port 0 to 65535 goes into a quint16.
    target = T(value);
    return true;
}

} // namespace

// Each option with a value also gets a default here, except --device, --generate and --quirks,
// which are read only when given. The help text ends with the quirk list that replyQuirkHelp
// supplies.
void addSimulatorOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral(
            "Plays one or many elevator floor-indicator displays on one UDP socket: answers searches, "
            "applies set-parameters requests to its own MAC addresses, goes silent after a restart "
            "request. Prints one line per received datagram.\n\nReply quirks:\n") +
        replyQuirkHelp());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {Option::Address, QStringLiteral("IPv4 address to bind to (default 0.0.0.0)."), QStringLiteral("ip"),
         QStringLiteral("0.0.0.0")},
        {Option::Port, QStringLiteral("UDP port to bind to; 0 picks a free one (default 9192)."),
         QStringLiteral("port"), QStringLiteral("9192")},
        {Option::ReplyToSender,
         QStringLiteral("Answer the sender's address and port instead of broadcasting to "
                        "255.255.255.255 (needed on loopback).")},
        {Option::ReplyPort, QStringLiteral("Port that broadcast replies go to (default 9192)."),
         QStringLiteral("port"), QStringLiteral("9192")},
        {Option::Device,
         QStringLiteral(
             "One display, e.g. \"name=一号梯,mac=00-1A-2B-3C-4D-5E,ip=192.168.1.80,mask=255.255.255.0,"
             "gw=192.168.1.1,dhcp=0,model=KRM-PWX\"; keys left out are generated; in a name \\xHH is the "
             "character U+00HH. Repeatable."),
         QStringLiteral("description")},
        {Option::Generate,
         QStringLiteral("Number of generated displays after the --device ones (default 3 without --device, "
                        "else 0)."),
         QStringLiteral("count")},
        {Option::FirstMac, QStringLiteral("MAC address of the first display (default 02-00-00-00-00-01)."),
         QStringLiteral("mac"), QStringLiteral("02-00-00-00-00-01")},
        {Option::FirstIp, QStringLiteral("IP address of the first display (default 192.168.1.101)."),
         QStringLiteral("ip"), QStringLiteral("192.168.1.101")},
        {Option::Quirks, QStringLiteral("Comma-separated reply quirks, listed above."),
         QStringLiteral("list")},
        {Option::RestartSilence,
         QStringLiteral("How long a display stays silent after a restart (default 3000)."),
         QStringLiteral("ms"), QStringLiteral("3000")},
        {Option::Rate, QStringLiteral("Replies per second; 0 sends as fast as possible (default 0)."),
         QStringLiteral("count"), QStringLiteral("0")},
        {Option::Repeat, QStringLiteral("Answer every search this many times per display (default 1)."),
         QStringLiteral("count"), QStringLiteral("1")},
        {Option::IgnoreSet,
         QStringLiteral("The display with this MAC takes no set-parameters request and goes on reporting "
                        "its old settings. Repeatable."),
         QStringLiteral("mac")},
        {Option::RestartOnSet,
         QStringLiteral("Restart after taking new settings: silent for --restart-silence, like after a "
                        "restart request.")},
    });
}

// Returns the first problem it finds, so a command line with several mistakes reports only the
// earliest in this order.
std::variant<SimulatorOptions, QString> readSimulatorOptions(const QCommandLineParser &parser)
{
    SimulatorOptions options;
    QString failure;

    // setAddress accepts IPv6 text too, so the protocol check is what limits binding to IPv4.
    if (!options.address.setAddress(parser.value(Option::Address)) ||
        options.address.protocol() != QAbstractSocket::IPv4Protocol)
        return QStringLiteral("--address \"%1\" is no IPv4 address").arg(parser.value(Option::Address));
    options.replyToSender = parser.isSet(Option::ReplyToSender);
    // The || chain stops at the first bad number, which leaves that option's reason in `failure`.
    if (!readNumber(options.port, parser, Option::Port, 0, 65535, failure) ||
        !readNumber(options.replyPort, parser, Option::ReplyPort, 1, 65535, failure) ||
        !readNumber(options.repliesPerSecond, parser, Option::Rate, 0, 10'000'000, failure) ||
        !readNumber(options.simulator.repliesPerDevice, parser, Option::Repeat, 1, 1'000'000, failure) ||
        !readNumber(options.simulator.restartSilenceMs, parser, Option::RestartSilence, 0, 86'400'000,
                    failure))
        return failure;

    const std::optional<ReplyQuirks> quirks = parseReplyQuirks(parser.value(Option::Quirks));
    if (!quirks)
        return QStringLiteral("--quirks \"%1\" names an unknown quirk; see --help")
            .arg(parser.value(Option::Quirks));
    options.simulator.quirks = *quirks;

    // generatedDevice derives each display from this first MAC and first IP plus the display's
    // index in the list.
    GenerationStart start;
    const std::optional<MacAddress> firstMac = MacAddress::fromText(parser.value(Option::FirstMac));
    if (!firstMac)
        return QStringLiteral("--first-mac \"%1\" is no MAC address").arg(parser.value(Option::FirstMac));
    start.firstMac = firstMac->bytes();
    QHostAddress firstIp;
    if (!firstIp.setAddress(parser.value(Option::FirstIp)) ||
        firstIp.protocol() != QAbstractSocket::IPv4Protocol)
        return QStringLiteral("--first-ip \"%1\" is no IPv4 address").arg(parser.value(Option::FirstIp));
    start.firstIp = firstIp.toIPv4Address();

    // Explicit displays come first; what a description leaves out is what the generated display
    // in its place would have, so every display has a MAC of its own.
    QList<SimulatedDevice> &devices = options.simulator.devices;
    for (const QString &description : parser.values(Option::Device)) {
        auto device = parseDeviceOption(description, generatedDevice(int(devices.size()), start));
        if (const QString *reason = std::get_if<QString>(&device))
            return QStringLiteral("--device \"%1\": %2").arg(description, *reason);
        devices.append(std::get<SimulatedDevice>(std::move(device)));
    }
    // Three displays by default only when no --device is given. An explicit --generate replaces
    // this default, including with 0.
    int generated = devices.isEmpty() ? 3 : 0;
    if (parser.isSet(Option::Generate) &&
        !readNumber(generated, parser, Option::Generate, 0, MaxGenerated, failure))
        return failure;
    if (quint64(start.firstIp) + quint64(devices.size()) + quint64(generated) > 0x1'0000'0000ULL)
        return QStringLiteral("--generate %1 runs past 255.255.255.255").arg(generated);
    for (int i = 0; i < generated; ++i)
        devices.append(generatedDevice(int(devices.size()), start));
    // This is reached only with no --device and --generate 0.
    if (devices.isEmpty())
        return QStringLiteral("no displays to simulate: give --device or --generate");

    // The product is taken in qint64 because 1,000,000 displays times --repeat 1,000,000 overflows
    // int. For example, 1000 displays with --repeat 10001 make 10,001,000 replies and are refused.
    if (qint64(devices.size()) * options.simulator.repliesPerDevice > MaxRepliesPerSearch)
        return QStringLiteral("--repeat %1 with %2 displays is more than %3 replies per search")
            .arg(QString::number(options.simulator.repliesPerDevice), QString::number(devices.size()),
                 QString::number(MaxRepliesPerSearch));

    options.simulator.restartOnSet = parser.isSet(Option::RestartOnSet);
    // An ignored MAC does not have to belong to any display; one that matches none has no effect.
    for (const QString &text : parser.values(Option::IgnoreSet)) {
        const std::optional<MacAddress> mac = MacAddress::fromText(text);
        if (!mac)
            return QStringLiteral("--ignore-set \"%1\" is no MAC address").arg(text);
        options.simulator.ignoreSetMacs.insert(mac->bytes());
    }

    // An explicit mac= can equal the MAC a generated display gets from its index, so the check
    // covers the whole list rather than the descriptions alone.
    QSet<QByteArray> macs;
    for (const SimulatedDevice &device : devices) {
        if (macs.contains(device.mac))
            return QStringLiteral("two displays have the MAC address %1")
                .arg(QString::fromLatin1(MacAddress(device.mac).text()));
        macs.insert(device.mac);
    }
    return options;
}

} // namespace quenvo
