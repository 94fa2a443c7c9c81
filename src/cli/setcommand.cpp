/*
 * Runs the set command: it reads the MAC, gathers each given --ip, --mask, --gateway, --name and
 * --dhcp into one DisplayChange, refusing any value it cannot use, and refuses a change that sets
 * none of them. The shared change options are then read, verifying is turned off by --no-verify,
 * and the endpoint is opened. A ChangeRun in Set style carries out the change, with its log opened
 * first, and its exec result is the exit status.
 */
#include "cli/changeoptions.h"
#include "cli/changerun.h"
#include "cli/clicommon.h"
#include "cli/commands.h"
#include "devicelink/codepage936.h"

#include <QCoreApplication>

namespace quenvo::cli {

namespace {
const QString IpOption = QStringLiteral("ip");
const QString MaskOption = QStringLiteral("mask");
const QString GatewayOption = QStringLiteral("gateway");
const QString NameOption = QStringLiteral("name");
const QString DhcpOption = QStringLiteral("dhcp");
const QString NoVerifyOption = QStringLiteral("no-verify");
} // namespace

QList<QCommandLineOption> setOptions()
{
    const QList<QCommandLineOption> own = {
        {IpOption, QCoreApplication::translate("cli", "New IP address."), QStringLiteral("address")},
        {MaskOption, QCoreApplication::translate("cli", "New subnet mask."), QStringLiteral("mask")},
        {GatewayOption, QCoreApplication::translate("cli", "New gateway; 0.0.0.0 for none."),
         QStringLiteral("address")},
        {NameOption, QCoreApplication::translate("cli", "New display name."), QStringLiteral("name")},
        {DhcpOption,
         QCoreApplication::translate("cli",
                                     "0: a fixed address (needed to give a display on DHCP one); 1: the "
                                     "display takes its address from a DHCP server."),
         QStringLiteral("0|1")},
        {NoVerifyOption,
         QCoreApplication::translate(
             "cli", "Send the change and stop, exit 0 once sent; do not search for the new values.")},
    };
    return own + changeOptions();
}

int runSet(const QCommandLineParser &parser)
{
    const std::optional<QByteArray> mac = macArgument(
        parser, QCoreApplication::translate(
                    "cli", "set takes one MAC address, e.g. quenvo set 00-1A-2B-3C-4D-5E --ip 192.168.1.80"));
    if (!mac)
        return CannotStart;

    DisplayChange change;
    change.mac = *mac;
    // The three address options share one loop: each value is trimmed and read as Latin-1 before
    // parsing, and the first one that is not an IPv4 address stops the run with the text as typed.
    for (auto [option, target] : {std::pair{&IpOption, &change.ip}, std::pair{&MaskOption, &change.mask},
                                  std::pair{&GatewayOption, &change.gateway}}) {
        if (!parser.isSet(*option))
            continue;
        *target = readAddress(parser.value(*option).trimmed().toLatin1());
        if (!*target)
            return usageError(
                QCoreApplication::translate("cli", "--%1 \"%2\" is no IPv4 address like 192.168.1.80")
                    .arg(*option, parser.value(*option)));
    }
    if (parser.isSet(NameOption)) {
        const QString name = parser.value(NameOption);
        // A name is accepted only if encoding to code page 936 and decoding back gives the same
        // text; a character with no form in that code page, such as an emoji, fails the round
        // trip.
        if (Cp936::decode(Cp936::encode(name)) != name)
            return usageError(
                QCoreApplication::translate("cli", "--name \"%1\" has characters a display cannot store")
                    .arg(name));
        change.name = name;
    }
    if (parser.isSet(DhcpOption)) {
        const QString value = parser.value(DhcpOption);
        // Only the exact texts 0 and 1 are taken; "yes", or " 1" with a space, is refused, as the
        // value is not trimmed.
        if (value != u"0" && value != u"1")
            return usageError(
                QCoreApplication::translate("cli", "--dhcp \"%1\" is neither 0 nor 1").arg(value));
        change.dhcp = value == u"1";
    }
    // At least one field must be given; a MAC alone is no change.
    if (!change.ip && !change.mask && !change.gateway && !change.name && !change.dhcp)
        return usageError(QCoreApplication::translate(
            "cli", "set changes nothing: give --ip, --mask, --gateway, --name or --dhcp"));

    auto read = readChangeOptions(parser);
    if (const QString *failure = std::get_if<QString>(&read))
        return usageError(*failure);
    ChangeOptions &options = std::get<ChangeOptions>(read);
    options.verify = !parser.isSet(NoVerifyOption);

    const auto endpoint = openEndpoint(parser);
    if (!endpoint)
        return CannotStart;
    // The search first learns the display's name and DHCP mode and the addresses of every
    // other display, to build the request from and to check the change against.
    ChangeRun run(*endpoint, options, {change}, ChangeRun::Style::Set, false);
    // The log is opened before exec starts the run, so a log that cannot be opened ends the
    // command as a usage error.
    if (const ChangeLogOutcome opened = run.openLog(); !opened)
        return usageError(changeLogFailureText(opened.failure()));
    return run.exec();
}

} // namespace quenvo::cli
