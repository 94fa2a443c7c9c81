#pragma once

#include <QFlags>
#include <QString>
#include <QStringView>

#include <optional>

namespace quenvo {

// Ways in which real displays' search replies differ from the plain form; the program
// must read every one of them as a reply.
enum class ReplyQuirk
{
    LowerCaseCommand = 0x01,  // "research" instead of "ReSearch"
    UnicodeEscapes = 0x02,    // non-ASCII text as \uXXXX escapes instead of code page 936 bytes
    TrailingBytes = 0x04,     // CR LF and zero bytes after the JSON, not counted by the length bytes
    SecondValue = 0x08,       // a second JSON object after the first
    NumbersForStrings = 0x10, // "DHCP" as the number 1 or 0
    MissingMembers = 0x20,    // "DevInfo" without "GATE" and "DevMGW"
};
Q_DECLARE_FLAGS(ReplyQuirks, ReplyQuirk)
Q_DECLARE_OPERATORS_FOR_FLAGS(ReplyQuirks)

// Reads a comma-separated list of quirk names; none when a name is unknown.
std::optional<ReplyQuirks> parseReplyQuirks(QStringView list);

// One line per quirk name with what it does, for --help.
QString replyQuirkHelp();

} // namespace quenvo
