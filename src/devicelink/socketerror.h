#pragma once

#include "result/result.h"

#include <QString>

namespace quenvo {

// Why the endpoint could not open or send: what went wrong and the condition's number, as
// Windows Sockets numbers its errors (10000 plus the BSD number of the condition; 0 for a
// failure the system did not number). The text the user reads is socketFailureText()'s.
struct SocketFailure
{
    // What went wrong, for code that acts on it.
    enum class Kind
    {
        SocketError, // the system refused a call: winsockNumber says which condition
        CannotAllocate,
        AddressInUse,
        PackageTooBig,
        NotAllBytesSent,
        ThreadCreation, // systemDescription holds the system's own words
    };

    Kind kind = Kind::SocketError;
    int winsockNumber = 0;
    QString systemDescription;

    friend bool operator==(const SocketFailure &, const SocketFailure &) = default;

    static SocketFailure cannotAllocate(int winsockNumber);
    static SocketFailure addressInUse();
    static SocketFailure packageTooBig();
    static SocketFailure notAllBytesSent();
    static SocketFailure threadCreation(const QString &systemDescription);
    static SocketFailure socketError(int winsockNumber);
};

// What opening or sending gives back.
using SocketOutcome = Result<void, SocketFailure>;

// The failure as the failure box and the command line show it, e.g. "Socket Error #
// <number>\r\n<description>" (the description empty for a number without one).
QString socketFailureText(const SocketFailure &failure);

} // namespace quenvo
