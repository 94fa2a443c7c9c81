#pragma once

#include <QString>

namespace quenvo {

// Where a text a display reported (its name above all) is shown, and so which of the
// characters that act rather than show must be made visible.
enum class ShownControls
{
    // A workbook's cell, whose XML has no way to write most C0 controls: every C0
    // control but tab and line feed.
    ThoseXmlCannotCarry,
    // A terminal line, a CSV record, a log line: every character that could cut, break,
    // merge or reorder what is printed around it. The C0 controls and DEL, the C1
    // controls, and the bidirectional controls (U+061C, U+200E, U+200F, U+202A to
    // U+202E, U+2066 to U+2069).
    All,
};

// Shows such characters as visible symbols, never raw: a C0 control as its control
// picture (U+2400 + code, so a zero byte shows as "␀"), DEL as "␡", a C1 or
// bidirectional control as its code in angle brackets ("<U+202E>").
void showControls(QString &text, ShownControls shown);
QString withControlsShown(QString text, ShownControls shown = ShownControls::All);

} // namespace quenvo
