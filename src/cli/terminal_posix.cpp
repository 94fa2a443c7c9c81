#include "cli/terminal.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <cwchar>

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quenvo {

void useUtf8CharacterType()
{
    if (std::strcmp(::nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

int characterColumns(char32_t c)
{
    // wcwidth() follows the locale's character classes, which useUtf8CharacterType() made
    // UTF-8 ones. Control characters, which it gives -1, take no column.
    return std::max(0, ::wcwidth(wchar_t(c)));
}

int terminalColumns()
{
    winsize size{};
    if (::isatty(STDOUT_FILENO) && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

} // namespace quenvo
