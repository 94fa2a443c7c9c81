/*
 * Builds SocketFailure values and turns them into the text a user reads. Each factory fills in the
 * kind, a Windows Sockets number and, for thread failures, the system's own words.
 * socketFailureText() picks a fixed sentence for each kind; a SocketError instead joins its number
 * with a description looked up in the table. All texts share the "SocketFailure" translation
 * context, so the table's marked texts and the inline ones translate together.
 */
#include "devicelink/socketerror.h"

#include <QCoreApplication>

#include <utility>

namespace quenvo {

namespace {

// QT_TRANSLATE_NOOP only marks each text for extraction and leaves it untranslated here;
// description() translates it in the same context when it looks it up.
constexpr std::pair<int, const char *> Descriptions[] = {
    {10004, QT_TRANSLATE_NOOP("SocketFailure", "Interrupted system call.")},
    {10009, QT_TRANSLATE_NOOP("SocketFailure", "Bad file number.")},
    {10013, QT_TRANSLATE_NOOP("SocketFailure", "Access denied.")},
    {10014, QT_TRANSLATE_NOOP("SocketFailure", "Bad address.")},
    {10022, QT_TRANSLATE_NOOP("SocketFailure", "Invalid argument.")},
    {10024, QT_TRANSLATE_NOOP("SocketFailure", "Too many open files.")},
    {10035, QT_TRANSLATE_NOOP("SocketFailure", "Operation would block.")},
    {10038, QT_TRANSLATE_NOOP("SocketFailure", "Socket operation on non-socket.")},
    {10039, QT_TRANSLATE_NOOP("SocketFailure", "Destination address required.")},
    {10040, QT_TRANSLATE_NOOP("SocketFailure", "Message too long.")},
    {10041, QT_TRANSLATE_NOOP("SocketFailure", "Protocol wrong type for socket.")},
    {10042, QT_TRANSLATE_NOOP("SocketFailure", "Bad protocol option.")},
    {10043, QT_TRANSLATE_NOOP("SocketFailure", "Protocol not supported.")},
    {10044, QT_TRANSLATE_NOOP("SocketFailure", "Socket type not supported.")},
    {10045, QT_TRANSLATE_NOOP("SocketFailure", "Operation not supported on socket.")},
    {10047, QT_TRANSLATE_NOOP("SocketFailure", "Address family not supported by protocol family.")},
    {10048, QT_TRANSLATE_NOOP("SocketFailure", "Address already in use.")},
    {10049, QT_TRANSLATE_NOOP("SocketFailure", "Cannot assign requested address.")},
    {10050, QT_TRANSLATE_NOOP("SocketFailure", "Network is down.")},
    {10051, QT_TRANSLATE_NOOP("SocketFailure", "Network is unreachable.")},
    {10052, QT_TRANSLATE_NOOP("SocketFailure", "Net dropped connection or reset.")},
    {10053, QT_TRANSLATE_NOOP("SocketFailure", "Software caused connection abort.")},
    {10054, QT_TRANSLATE_NOOP("SocketFailure", "Connection reset by peer.")},
    {10055, QT_TRANSLATE_NOOP("SocketFailure", "No buffer space available.")},
    {10056, QT_TRANSLATE_NOOP("SocketFailure", "Socket is already connected.")},
    {10057, QT_TRANSLATE_NOOP("SocketFailure", "Socket is not connected.")},
    {10060, QT_TRANSLATE_NOOP("SocketFailure", "Connection timed out.")},
    {10061, QT_TRANSLATE_NOOP("SocketFailure", "Connection refused.")},
    {10064, QT_TRANSLATE_NOOP("SocketFailure", "Host is down.")},
    {10065, QT_TRANSLATE_NOOP("SocketFailure", "No route to host.")},
};

QString description(int winsockNumber)
{
    // A linear scan that stops at the first matching number, so the order of the pairs only
    // matters if a number were listed twice.
    for (const auto &[number, text] : Descriptions) {
        if (number == winsockNumber)
            return QCoreApplication::translate("SocketFailure", text);
    }
    // An unlisted number, 0 included, gives an empty description, so the socket error text then
    // ends just after its "\r\n".
    return {};
}

} // namespace

SocketFailure SocketFailure::cannotAllocate(int winsockNumber)
{
    return {Kind::CannotAllocate, winsockNumber, {}};
}

SocketFailure SocketFailure::addressInUse()
{
    // 10048 is the number the table gives "Address already in use.", so this failure carries the
    // same number a refused bind would.
    return {Kind::AddressInUse, 10048, {}};
}

SocketFailure SocketFailure::packageTooBig()
{
    // 10040 is the number the table gives "Message too long.".
    return {Kind::PackageTooBig, 10040, {}};
}

SocketFailure SocketFailure::notAllBytesSent()
{
    // 0 because the system gave no number for a short send.
    return {Kind::NotAllBytesSent, 0, {}};
}

SocketFailure SocketFailure::threadCreation(const QString &systemDescription)
{
    return {Kind::ThreadCreation, 0, systemDescription};
}

SocketFailure SocketFailure::socketError(int winsockNumber)
{
    return {Kind::SocketError, winsockNumber, {}};
}

QString socketFailureText(const SocketFailure &failure)
{
    // The kind alone picks the sentence: for every kind but SocketError the number is not shown,
    // so cannotAllocate(10055) reads just "Cannot allocate socket.".
    switch (failure.kind) {
    case SocketFailure::Kind::CannotAllocate:
        return QCoreApplication::translate("SocketFailure", "Cannot allocate socket.");
    case SocketFailure::Kind::AddressInUse:
        return QCoreApplication::translate("SocketFailure",
                                           "Could not bind socket. Address and port are already in use.");
    case SocketFailure::Kind::PackageTooBig:
        return QCoreApplication::translate("SocketFailure", "Package Size Too Big.");
    case SocketFailure::Kind::NotAllBytesSent:
        return QCoreApplication::translate("SocketFailure", "Not all bytes sent.");
    case SocketFailure::Kind::ThreadCreation:
        return QCoreApplication::translate("SocketFailure", "Thread creation error: %1")
            .arg(failure.systemDescription);
    case SocketFailure::Kind::SocketError:
        // Falls through to the numbered text below, as would a Kind value outside the listed ones.
        break;
    }
    // For example, socketError(10061) reads "Socket Error # 10061\r\nConnection refused." before
    // translation.
    return QCoreApplication::translate("SocketFailure", "Socket Error # %1\r\n%2")
        .arg(failure.winsockNumber)
        .arg(description(failure.winsockNumber));
}

} // namespace quenvo
