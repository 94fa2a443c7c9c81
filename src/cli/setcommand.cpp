#include "cli/changeoptions.h"
#include "cli/changerunner.h"
#include "cli/clicommon.h"
#include "cli/commands.h"
#include "devicelink/codepage936.h"
#include "ipaddress/dottedaddress.h"

#include <QCoreApplication>

namespace quenvo::cli {

namespace {
const QString IpOption = QStringLiteral("ip");
const QString MaskOption = QStringLiteral("mask");
const QString GatewayOption = QStringLiteral("gateway");
const QString NameOption = QStringLiteral("name");
const QString NoVerifyOption = QStringLiteral("no-verify");
} // namespace

void addSetOptions(QCommandLineParser &parser)
{
    parser.addPositionalArgument(
        QStringLiteral("MAC"),
        QCoreApplication::translate("cli",
                                    "The display: 00-1A-2B-3C-4D-5E, 00:1a:2b:3c:4d:5e or 001A2B3C4D5E."));
    parser.addOptions({
        {IpOption, QCoreApplication::translate("cli", "New IP address."), QStringLiteral("address")},
        {MaskOption, QCoreApplication::translate("cli", "New subnet mask."), QStringLiteral("mask")},
        {GatewayOption, QCoreApplication::translate("cli", "New gateway; 0.0.0.0 for none."),
         QStringLiteral("address")},
        {NameOption, QCoreApplication::translate("cli", "New display name."), QStringLiteral("name")},
        {NoVerifyOption,
         QCoreApplication::translate(
             "cli", "Send the change and stop, exit 0 once sent; do not search for the new values.")},
    });
    addChangeOptions(parser);
}

int runSet(const QCommandLineParser &parser)
{
    const std::optional<QByteArray> mac = macArgument(
        parser, QCoreApplication::translate(
                    "cli", "set takes one MAC address, e.g. quenvo set 00-1A-2B-3C-4D-5E --ip 192.168.1.80"));
    if (!mac)
        return CannotStart;

    PlanRow row{0, *mac, {}};
    for (auto [option, target] :
         {std::pair{&IpOption, &row.change.ip}, std::pair{&MaskOption, &row.change.mask},
          std::pair{&GatewayOption, &row.change.gateway}}) {
        if (!parser.isSet(*option))
            continue;
        *target = normalizedAddress(parser.value(*option));
        if (!*target)
            return usageError(
                QCoreApplication::translate("cli", "--%1 \"%2\" is no IPv4 address like 192.168.1.80")
                    .arg(*option, parser.value(*option)));
    }
    if (parser.isSet(NameOption)) {
        const QString name = parser.value(NameOption);
        if (Cp936::decode(Cp936::encode(name)) != name)
            return usageError(
                QCoreApplication::translate("cli", "--name \"%1\" has characters a display cannot store")
                    .arg(name));
        row.change.name = name;
    }
    if (!row.change.ip && !row.change.mask && !row.change.gateway && !row.change.name)
        return usageError(QCoreApplication::translate(
            "cli", "set changes nothing: give --ip, --mask, --gateway or --name"));

    auto read = readChangeOptions(parser);
    if (const QString *failure = std::get_if<QString>(&read))
        return usageError(*failure);
    ChangeOptions &options = std::get<ChangeOptions>(read);
    options.verify = !parser.isSet(NoVerifyOption);
    ChangeLogFile log;
    if (const auto failure = log.open(options.logFile))
        return usageError(*failure);

    const auto endpoint = openEndpoint(parser);
    if (!endpoint)
        return CannotStart;
    DisplaySearch search(*endpoint);
    // The display's name, DHCP mode and the addresses of every other display, to build the
    // request from and to check the change against.
    const auto found = search.search(options.waitMs);
    if (const QString *failure = std::get_if<QString>(&found))
        return searchNotSent(*failure);
    const PlannedChange change = comparePlan({row}, std::get<QList<SearchReply>>(found)).first();
    const ChangeResult result = carryOut(search, change, options, log);
    const QString what = shownChange(change);
    printOut(QStringLiteral("%1: %2%3")
                 .arg(change.macText(), what.isEmpty() ? QString() : what + QStringLiteral(": "),
                      result.text(change.macText())));
    return result.verified() || result.kind == ChangeResult::Kind::Sent ? Success : NotAllDone;
}

} // namespace quenvo::cli
