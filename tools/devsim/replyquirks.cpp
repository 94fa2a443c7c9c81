/*
 * Maps the quirk names accepted on the command line to ReplyQuirk flags, and builds help text from
 * the same table so names and help stay in step.
 */
#include "replyquirks.h"

#include <QStringList>

#include <algorithm>

namespace quenvo {

namespace {

struct QuirkName
{
    ReplyQuirk quirk;
    const char *name;
    const char *help;
};

constexpr QuirkName QuirkNames[] = {
    {ReplyQuirk::LowerCaseCommand, "lowercase", "CMD is \"research\" in lower case"},
    {ReplyQuirk::UnicodeEscapes, "escapes", "non-ASCII text as \\u escapes"},
    {ReplyQuirk::TrailingBytes, "trailing", "CR LF and zero bytes after the JSON, outside the length"},
    {ReplyQuirk::SecondValue, "second-value", "a second JSON object after the reply"},
    {ReplyQuirk::NumbersForStrings, "numbers", "DHCP as a number instead of a string"},
    {ReplyQuirk::MissingMembers, "missing", "DevInfo without GATE and DevMGW"},
};

} // namespace

std::optional<ReplyQuirks> parseReplyQuirks(QStringView list)
{
    ReplyQuirks quirks;
    // Empty items are skipped and each name is trimmed, so "lowercase, escapes," sets both flags.
    // A repeated name sets the same bit again, and an empty list yields no flags rather than no
    // result.
    for (QStringView name : list.split(u',', Qt::SkipEmptyParts)) {
        const auto known =
            std::find_if(std::begin(QuirkNames), std::end(QuirkNames),
                         [&](const QuirkName &q) { return name.trimmed() == QLatin1String(q.name); });
        // A single unknown name rejects the whole list, with no partial set returned.
        if (known == std::end(QuirkNames))
            return std::nullopt;
        quirks |= known->quirk;
    }
    return quirks;
}

QString replyQuirkHelp()
{
    QStringList lines;
    for (const QuirkName &q : QuirkNames)
        lines << QStringLiteral("  ") + (QLatin1String(q.name) + u':').leftJustified(14) +
                     QLatin1String(q.help);
    return lines.join(u'\n');
}

} // namespace quenvo
