#pragma once

namespace quenvo {

// Whether the arguments ask for the command line (a command, --help or --version) rather
// than the window. Decided before any application object exists, so the command line
// never needs a display.
bool isCommandLineRun(int argc, char *argv[]);

// Runs the command line on a core application; its exit status.
int runCommandLine(int argc, char *argv[]);

} // namespace quenvo
