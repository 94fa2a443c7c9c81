#include "devicelink/socketerror.h"

#include <utility>

namespace quenvo {

namespace {

constexpr std::pair<int, const char *> Descriptions[] = {
    {10004, "Interrupted system call."},
    {10009, "Bad file number."},
    {10013, "Access denied."},
    {10014, "Bad address."},
    {10022, "Invalid argument."},
    {10024, "Too many open files."},
    {10035, "Operation would block."},
    {10038, "Socket operation on non-socket."},
    {10039, "Destination address required."},
    {10040, "Message too long."},
    {10041, "Protocol wrong type for socket."},
    {10042, "Bad protocol option."},
    {10043, "Protocol not supported."},
    {10044, "Socket type not supported."},
    {10045, "Operation not supported on socket."},
    {10047, "Address family not supported by protocol family."},
    {10048, "Address already in use."},
    {10049, "Cannot assign requested address."},
    {10050, "Network is down."},
    {10051, "Network is unreachable."},
    {10052, "Net dropped connection or reset."},
    {10053, "Software caused connection abort."},
    {10054, "Connection reset by peer."},
    {10055, "No buffer space available."},
    {10056, "Socket is already connected."},
    {10057, "Socket is not connected."},
    {10060, "Connection timed out."},
    {10061, "Connection refused."},
    {10064, "Host is down."},
    {10065, "No route to host."},
};

} // namespace

SocketFailure SocketFailure::cannotAllocate(int winsockNumber)
{
    return {winsockNumber, QStringLiteral("Cannot allocate socket."), Kind::CannotAllocate};
}

SocketFailure SocketFailure::addressInUse()
{
    return {10048, QStringLiteral("Could not bind socket. Address and port are already in use."),
            Kind::AddressInUse};
}

SocketFailure SocketFailure::packageTooBig()
{
    return {10040, QStringLiteral("Package Size Too Big."), Kind::PackageTooBig};
}

SocketFailure SocketFailure::notAllBytesSent()
{
    return {0, QStringLiteral("Not all bytes sent."), Kind::NotAllBytesSent};
}

SocketFailure SocketFailure::threadCreation(const QString &systemDescription)
{
    return {0, QStringLiteral("Thread creation error: %1").arg(systemDescription), Kind::ThreadCreation};
}

SocketFailure SocketFailure::socketError(int winsockNumber)
{
    QString description;
    for (const auto &[number, text] : Descriptions) {
        if (number == winsockNumber)
            description = QString::fromLatin1(text);
    }
    return {winsockNumber, QStringLiteral("Socket Error # %1\r\n%2").arg(winsockNumber).arg(description)};
}

} // namespace quenvo
