/*
 * Builds the tests' made-up displays: a MAC is a five-byte hex family with the display's number as
 * its sixth byte, and a record adds fixed mask, gateway and model.
 */
#include "testdisplays.h"

#include "devicelink/codepage936.h"

namespace quenvo {

QByteArray mac(int number, const char *family)
{
    // Number 5 with HandMadeMacs gives the bytes 00 1A 2B 3C 4D 05.
    return QByteArray::fromHex(family) + char(number);
}

Ipv4Address address(const char *text)
{
    return *readAddress(text);
}

DisplayRecord record(int number, const char *ip, std::optional<bool> dhcp, const char *macFamily)
{
    DisplayRecord display;
    display.mac = mac(number, macFamily);
    display.name = Cp936::encode(QStringLiteral("%1号梯").arg(number));
    display.ip = readAddress(ip);
    display.mask = address("255.255.255.0");
    display.gateway = address("192.168.1.1");
    display.dhcp = dhcp;
    display.model = "KRM-PWX";
    return display;
}

} // namespace quenvo
