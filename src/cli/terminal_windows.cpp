#include "cli/terminal.h"

#include "cli/characterwidths_table.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include <fcntl.h>
#include <io.h>

#include <windows.h>

namespace quenvo {

namespace {

bool inRanges(const CharacterRange *first, const CharacterRange *last, char32_t c)
{
    const auto found = std::upper_bound(
        first, last, c, [](char32_t value, const CharacterRange &range) { return value < range.first; });
    return found != first && c <= std::prev(found)->last;
}

} // namespace

void useUtf8CharacterType()
{
    // The program's line ends go out as written: the C library's text mode would make the
    // CR LF that ends a CSV line CR CR LF. A console shows a bare LF as a new line too.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    // The program writes UTF-8; a console shows it as such only when told. A pipe or a
    // file gets the bytes as they are.
    DWORD mode = 0;
    if (::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode))
        ::SetConsoleOutputCP(CP_UTF8);
}

int characterColumns(char32_t c)
{
    if (inRanges(std::begin(ZeroColumnCharacters), std::end(ZeroColumnCharacters), c))
        return 0;
    return inRanges(std::begin(TwoColumnCharacters), std::end(TwoColumnCharacters), c) ? 2 : 1;
}

int terminalColumns()
{
    // The visible part of the console's buffer, which can be far wider than the window.
    CONSOLE_SCREEN_BUFFER_INFO console{};
    if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_OUTPUT_HANDLE), &console)) {
        const int columns = console.srWindow.Right - console.srWindow.Left + 1;
        if (columns > 0)
            return columns;
    }
    return 80;
}

} // namespace quenvo
