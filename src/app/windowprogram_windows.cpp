#include "app/windowprogram.h"

#include "installlayout/installedfiles.h"

#include <QDir>

#include <cstdio>
#include <string>

#include <windows.h>

namespace quenvo {

namespace {

// This process's command line without the program's own name: the window's arguments.
const wchar_t *argumentsAfterProgram()
{
    const wchar_t *line = ::GetCommandLineW();
    // Windows' rule for the first word: up to the closing quote, else to the first blank.
    if (*line == L'"') {
        for (++line; *line && *line != L'"'; ++line) {
        }
        if (*line)
            ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t')
            ++line;
    }
    return line;
}

} // namespace

int startWindowProgram(char *[])
{
    // Windows cannot replace a process: the window starts as a program of its own, without
    // a console, and the command line ends at once, as a program started from the Start
    // menu would.
    const std::wstring program = QDir::toNativeSeparators(installed::windowProgram()).toStdWString();
    std::wstring commandLine = L"\"" + program + L"\"" + argumentsAfterProgram();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &started)) {
        std::fprintf(stderr, "quenvo: the window cannot start: %ls: error %lu\n", program.c_str(),
                     ::GetLastError());
        // 127, as a shell says of a program it cannot run.
        return 127;
    }
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return 0;
}

// The Windows desktop is always there for a program the user starts.
bool windowHasDisplay()
{
    return true;
}

} // namespace quenvo
