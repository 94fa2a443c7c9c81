/*
 * On POSIX, replaces this process with the installed window program, and checks the environment
 * for a named Qt platform or an X11 or Wayland display.
 */
#include "app/windowprogram.h"

#include "installlayout/installedfiles.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace quenvo {

int startWindowProgram(char *argv[])
{
    // execv returns only when it fails, so what follows handles failure, and errno still holds the
    // reason execv set.
    const QByteArray program = QFile::encodeName(installed::windowProgram());
    ::execv(program.constData(), argv);
    // 127, as a shell says of a program it cannot run.
    std::fprintf(stderr, "quenvo: the window cannot start: %s: %s\n", program.constData(),
                 std::strerror(errno));
    return 127;
}

bool windowHasDisplay()
{
    for (const char *variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char *value = std::getenv(variable);
        // An empty value counts as unset, so a variable set to nothing does not give a display.
        if (value && *value)
            return true;
    }
    return false;
}

} // namespace quenvo
