#pragma once

namespace quenvo {

// Replaces this process with the window's program, installed with the command line
// (installlayout/installedfiles.h), with the same arguments. Returns only when it cannot
// be started: an exit status, after saying why.
int startWindowProgram(char *argv[]);

// Whether the window has a display to open on: Qt's platform is named (QT_QPA_PLATFORM,
// offscreen for tests), or X11 or Wayland is there to connect to. Without one Qt would
// abort with advice to reinstall.
bool windowHasDisplay();

} // namespace quenvo
