#include "app/windowprogram.h"

#include "installlayout/installedfiles.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace quenvo {

int startWindowProgram(char *argv[])
{
    const QByteArray program = QFile::encodeName(installed::windowProgram());
    ::execv(program.constData(), argv);
    // 127, as a shell says of a program it cannot run.
    std::fprintf(stderr, "quenvo: the window cannot start: %s: %s\n", program.constData(),
                 std::strerror(errno));
    return 127;
}

} // namespace quenvo
