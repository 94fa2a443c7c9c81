#pragma once

#include <QString>

#include <optional>

namespace quenvo {

// Why the endpoint could not open or send: the condition's number, as Windows Sockets
// numbers its errors (10000 plus the BSD number of the condition; 0 for a failure the
// system did not number), and the text the failure box shows as it stands.
struct SocketFailure
{
    // What went wrong, for code that acts on it (never the text).
    enum class Kind
    {
        SocketError, // the system refused a call: winsockNumber says which condition
        CannotAllocate,
        AddressInUse,
        PackageTooBig,
        NotAllBytesSent,
        ThreadCreation,
    };

    int winsockNumber = 0;
    QString text;
    Kind kind = Kind::SocketError;

    friend bool operator==(const SocketFailure &, const SocketFailure &) = default;

    static SocketFailure cannotAllocate(int winsockNumber);
    static SocketFailure addressInUse();
    static SocketFailure packageTooBig();
    static SocketFailure notAllBytesSent();
    static SocketFailure threadCreation(const QString &systemDescription);
    // "Socket Error # <number>\r\n<description>"; the description is empty for a number
    // without one.
    static SocketFailure socketError(int winsockNumber);
};

// What opening or sending gives back: nothing when it worked.
using SocketOutcome = std::optional<SocketFailure>;

inline bool succeeded(const SocketOutcome &outcome)
{
    return !outcome.has_value();
}

} // namespace quenvo
