#pragma once

namespace quenvo {

// What the command line needs of the terminal's character handling, in one file per
// platform (docs/porting.md).

// Box-drawing and Chinese texts line up only when the terminal's width of each character
// is known, which needs a UTF-8 character type: chosen here when the locale has another.
void useUtf8CharacterType();

// How many terminal columns one character takes: two for most Chinese characters, none
// for a control character.
int characterColumns(char32_t c);

// How many columns wide the terminal that standard output shows on is; 80 when standard
// output is no terminal (a pipe to a pager, a file), the width text is then read at.
int terminalColumns();

} // namespace quenvo
