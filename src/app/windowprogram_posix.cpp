#include "app/windowprogram.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace quenvo {

namespace {

// This executable's own folder, wherever it was started from and however it was named.
std::string executableFolder()
{
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || std::size_t(length) >= path.size())
        return {};
    path.resize(std::size_t(length));
    return path.substr(0, path.rfind('/'));
}

} // namespace

int startWindowProgram(char *argv[])
{
    const std::string folder = executableFolder();
    const std::string program = folder + "/" QUENVO_WINDOW_PROGRAM;
    if (!folder.empty())
        ::execv(program.c_str(), argv);
    // 127, as a shell says of a program it cannot run.
    std::fprintf(stderr, "quenvo: the window cannot start: %s: %s\n", program.c_str(), std::strerror(errno));
    return 127;
}

} // namespace quenvo
