#!/usr/bin/env bash
# Renders the pictures in docs/ that the README shows: the main window listing simulated
# displays and the network settings dialog, drawn with the CJK font the set-up installs.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target quenvo-screenshot quenvo-devsim
QT_QPA_PLATFORM=offscreen ./build/tools/screenshot/quenvo-screenshot ./build/tools/devsim/quenvo-devsim \
    docs/main-window.png docs/network-settings.png
echo "Wrote docs/main-window.png and docs/network-settings.png"
