#include "devicelink/commandnames.h"

#include <utility>

namespace quenvo {

namespace {

constexpr std::pair<TMyStrSel, const char *> CommandNames[] = {
    {TMyStrSel::ReSearch, "ReSearch"},
};

} // namespace

std::optional<TMyStrSel> MatchCommand(QByteArrayView command)
{
    for (const auto &[member, name] : CommandNames) {
        // Only ASCII letters can match the all-ASCII names, so Latin-1 case folding of
        // other bytes never makes a difference.
        const QByteArrayView expected(name);
        if (command.size() == expected.size() && command.compare(expected, Qt::CaseInsensitive) == 0)
            return member;
    }
    return std::nullopt;
}

} // namespace quenvo
