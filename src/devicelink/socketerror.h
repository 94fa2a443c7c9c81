#pragma once

#include <QString>

namespace quenvo::SocketFailure {

// The texts the endpoint reports; the failure box shows them as they stand.
inline const QString CannotAllocate = QStringLiteral("Cannot allocate socket.");
inline const QString AddressInUse =
    QStringLiteral("Could not bind socket. Address and port are already in use.");
inline const QString PackageTooBig = QStringLiteral("Package Size Too Big.");
inline const QString NotAllBytesSent = QStringLiteral("Not all bytes sent.");

QString threadCreation(const QString &systemDescription);

// "Socket Error # <number>\r\n<description>", numbered as Windows Sockets numbers its
// errors (10000 plus the BSD number of the condition); the description is empty for a
// number without one.
QString socketError(int winsockNumber);

} // namespace quenvo::SocketFailure
