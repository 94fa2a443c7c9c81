#pragma once

namespace quenvo {

// Replaces this process with the window's program, installed with the command line
// (installlayout/installedfiles.h), with the same arguments. Returns only when it cannot
// be started: an exit status, after saying why.
int startWindowProgram(char *argv[]);

} // namespace quenvo
