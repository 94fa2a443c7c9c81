/*
 * Maps each ChangeOutcome kind to the fixed English keyword the change log writes in its outcome
 * field, whatever the interface language.
 */
#include "commissioning/changeoutcome.h"

namespace quenvo {

QString ChangeOutcome::keyword(Kind kind)
{
    switch (kind) {
    case Kind::Confirmed:
        return QStringLiteral("confirmed");
    case Kind::AnsweredOther:
        return QStringLiteral("answered-other");
    case Kind::NoAnswer:
        return QStringLiteral("no-answer");
    case Kind::Refused:
        return QStringLiteral("refused");
    case Kind::Cancelled:
        return QStringLiteral("cancelled");
    case Kind::SendFailed:
        return QStringLiteral("send-failed");
    case Kind::Restarted:
        return QStringLiteral("restarted");
    case Kind::NotRestarted:
        return QStringLiteral("not-restarted");
    case Kind::SentUnconfirmed:
        return QStringLiteral("sent-unconfirmed");
    }
    // Reached only by a value outside the enum; the keyword is then empty.
    return {};
}

} // namespace quenvo
