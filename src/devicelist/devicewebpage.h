#pragma once

#include <QByteArrayView>
#include <QString>
#include <QUrl>

namespace quenvo {

// A display's own web page, or why its IP cell names none.
struct DeviceWebPage
{
    QUrl url;       // valid when the page can be opened
    QString reason; // otherwise one sentence for the user
};

// The address of a display's own web page, "http://" and its IP address. The cell comes
// from the network, so only a dotted-decimal IPv4 address (four numbers 0 to 255) makes
// an address, and the host is written from the numbers read (192.168.001.010 opens
// 192.168.1.10, never an octal reading of it). A forged reply could name this computer
// or a group of hosts, so an address no display can have opens nothing: a reserved one
// (Ipv4Address::reserved()).
DeviceWebPage deviceWebPageUrl(QByteArrayView ipCell);

} // namespace quenvo
