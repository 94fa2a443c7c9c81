#pragma once

namespace quenvo {

// Runs the command line on a core application, for any arguments at all (the window opens
// only without): a command, --help or --version, or says why the arguments are none of
// these. Its exit status.
int runCommandLine(int argc, char *argv[]);

// Says in one line, in the command line's language, that the window has no display to
// open on and that the commands need none; the exit status.
int windowWithoutDisplay(int argc, char *argv[]);

} // namespace quenvo
