#include "cli/terminal.h"

#include "cli/characterwidths_table.h"

#include <algorithm>
#include <iterator>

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

} // namespace quenvo
