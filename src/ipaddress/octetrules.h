#pragma once

#include "ipaddress/ipv4address.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace quenvo {

inline constexpr quint8 MaxOctet = 255;

// The value of an octet text: plain decimal digits, leading zeros allowed, from 0 to
// MaxOctet. Empty texts, blanks, signs and hexadecimal forms are no octet.
std::optional<quint8> octetFromText(QStringView text);

// Takes the octet text before the first "." off the front of `rest` (the "." stays); when
// `rest` holds no ".", reads all of it and leaves it as it is. A text that is no octet
// reads as MaxOctet.
quint8 readOctet(QStringView &rest);

// Removes the "." that must begin `rest`; false when `rest` does not begin with one.
bool skipDot(QStringView &rest);

// The four octets of a dotted text. Unreadable parts become MaxOctet and anything after
// the fourth part is ignored; fewer than four parts give no address at all.
std::optional<Octets> parseIpString(QStringView text);

// The address in dotted decimal without leading zeros; while a field's text is being
// rejected the address reads as "255".
QString formatIpString(const Octets &octets, bool inError = false);

// What a field does with its new text.
struct FieldTextDecision
{
    enum class Action
    {
        KeepValue, // the field was emptied: the last accepted value stays
        Reject,    // no octet: report it and replace the text with MaxOctet
        Store,     // an octet: it becomes the field's value
    };
    Action action = Action::KeepValue;
    quint8 octet = 0;     // Store: the new value
    bool changed = false; // Store: it differs from the previous value
};

FieldTextDecision decideFieldText(QStringView text, quint8 octetValue);

// A field hands the focus on once its third digit has been typed at its end; a text set by
// the program leaves the caret at column 0 and so never moves the focus.
bool completesField(QStringView text, int caretColumn, bool inError);

} // namespace quenvo
