#!/usr/bin/env bash
# Renders the pictures in docs/ that the README and the user guide show: the main window
# listing simulated displays and the network settings dialog, drawn with the CJK font the
# set-up installs; for the guide in both of its languages. Run as root: the window and the
# displays run in network namespaces of their own, cabled together like a laptop plugged
# into a building's display network.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target quenvo-screenshot quenvo-devsim
QT_QPA_PLATFORM=offscreen ./build/tools/screenshot/quenvo-screenshot docs/main-window.png docs/network-settings.png
for language in zh_CN en; do
    QT_QPA_PLATFORM=offscreen ./build/tools/screenshot/quenvo-screenshot --lang "${language%_CN}" \
        "docs/manual/images/main-window-$language.png" "docs/manual/images/network-settings-$language.png"
done
echo "Wrote docs/main-window.png, docs/network-settings.png and the user guide's pictures in docs/manual/images"
