#!/usr/bin/env bash
# Installs what is missing, builds Quenvo with everything its package holds (so that
# cpack can follow) and the display simulator that scripts/demo-displays.sh runs, and
# starts Quenvo. Run as root from anywhere; started with sudo, the window runs as the
# user who ran sudo, with that user's settings, change log and files.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# What `cmake --install` and cpack copy: quenvo (which brings the window's program, the
# .xls reader and the file-format module), the simulator, the icons and manual pages.
cmake --build build -j "$(nproc)" --target quenvo quenvo-devsim quenvo_desktop_files

program=./build/src/app/quenvo
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    if [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
        # runuser gives the user's HOME, SHELL, USER and LOGNAME and keeps DISPLAY and
        # XAUTHORITY as sudo passed them; the session's runtime folder is the user's own.
        runtime=/run/user/$(id -u "$SUDO_USER")
        as_user=(runuser -u "$SUDO_USER" -- env)
        [ -d "$runtime" ] && as_user+=("XDG_RUNTIME_DIR=$runtime")
        if ! "${as_user[@]}" test -x "$program"; then
            echo "$SUDO_USER cannot run $PWD/${program#./} (a folder on the way is closed to them)." >&2
            as_user=()
        fi
    fi
    if [ ${#as_user[@]} -eq 0 ]; then
        echo "Warning: Quenvo runs as root: its settings, change log and saved lists go under /root," \
            "and browsers refuse to start as root; start it with sudo from your own account instead." >&2
    fi
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting Quenvo on a virtual X server (xvfb-run)." >&2
    exec "${as_user[@]}" xvfb-run -a "$program"
fi
exec "${as_user[@]}" "$program"
