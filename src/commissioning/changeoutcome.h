#pragma once

#include "commissioning/changecheck.h"
#include "devicelink/socketerror.h"
#include "devicelist/displayrecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace quenvo {

// How one display's change or restart ended.
struct ChangeOutcome
{
    enum class Kind
    {
        // A change of settings.
        Confirmed,     // the display reports the new values (or did already: `sent` false)
        AnsweredOther, // it answered after the request, with other values: `reported`
        NoAnswer,      // it answered no round after the request in time (also for a restart)
        Refused,       // a problem blocked it: `problems`; nothing sent
        Cancelled,     // the run was cancelled before it was sent
        SendFailed,    // the request could not be sent: `failure`

        // A restart.
        Restarted,    // it missed a round after the request, then answered again
        NotRestarted, // it answered every round after the request: it did not restart

        // Either.
        SentUnconfirmed, // sent, and not to be confirmed (confirmTimeoutMs 0)
    };

    QByteArray mac;
    Kind kind = Kind::NoAnswer;
    bool restart = false;                  // the outcome of a restart request
    bool sent = false;                     // a request left for it
    std::optional<DisplayRecord> reported; // its last report after the request, if any
    QList<ChangeProblem> problems;         // Refused: every blocking problem
    std::optional<SocketFailure> failure;  // SendFailed: why

    // A fixed English keyword, e.g. "confirmed", "answered-other", for the change log.
    static QString keyword(Kind kind);
    bool succeeded() const { return kind == Kind::Confirmed || kind == Kind::Restarted; }
};

} // namespace quenvo
