#pragma once

namespace quenvo {

// Replaces this process with the window's program, installed beside the command line
// (QUENVO_WINDOW_PROGRAM, relative to this executable's folder), with the same
// arguments. Returns only when it cannot be started: an exit status, after saying why.
int startWindowProgram(char *argv[]);

} // namespace quenvo
