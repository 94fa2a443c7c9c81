#!/usr/bin/env bash
# Installs what is missing, builds Quenvo and the display simulator that
# scripts/demo-displays.sh runs, and starts Quenvo. Run as root from anywhere.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target quenvo quenvo-devsim

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting Quenvo on a virtual X server (xvfb-run)." >&2
    exec xvfb-run -a ./build/src/app/quenvo
fi
exec ./build/src/app/quenvo
