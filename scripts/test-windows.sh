#!/usr/bin/env bash
# The Windows build's checks: builds it (scripts/build-windows.sh: the toolchain when
# missing, the programs, the tests' programs, the packages), runs the test programs under
# Wine, the command line under Wine against the simulator in network namespaces, and the
# portable zip's `quenvo.exe --version` in a fresh Wine prefix. Needs the Linux build's
# simulator (build/ or build-linux/). Run as root from anywhere.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${QUENVO_JOBS:-4}

QUENVO_JOBS=$jobs scripts/build-windows.sh
QUENVO_WIN64_PREFIX=$(scripts/build-windows-toolchain.sh)
export QUENVO_WIN64_PREFIX
export QUENVO_WINEPREFIX=$(mktemp -d)
trap 'rm -rf "$QUENVO_WINEPREFIX"' EXIT
# The prefix is made once, before the tests start in parallel in it.
scripts/wine-run.sh build-windows/bin/quenvo.exe --version >/dev/null
# Two at a time: more Wine processes at once only wait on each other's server.
ctest --test-dir build-windows --output-on-failure -j 2

devsim=
for candidate in build/tools/devsim/quenvo-devsim build-linux/tools/devsim/quenvo-devsim; do
    [ -x "$candidate" ] && devsim=$root/$candidate && break
done
tests/check_wine_network.sh "$root/build-windows/bin/quenvo.exe" "${devsim:?the Linux simulator is not built}"

# The zip as a Windows user gets it: its programs find their DLLs beside them.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
unpacked=$(mktemp -d)
trap 'rm -rf "$QUENVO_WINEPREFIX" "$unpacked"' EXIT
unzip -q "build-windows/package/quenvo-$version-win64.zip" -d "$unpacked"
printed=$(WINEPREFIX=$QUENVO_WINEPREFIX WINEDEBUG=-all /usr/lib/wine/wine64 \
    "$unpacked/quenvo-$version-win64/bin/quenvo.exe" --version | head -n 1 | tr -d '\r')
[ "$printed" = "quenvo $version" ] || { echo "the zip's quenvo.exe --version printed: $printed"; exit 1; }
echo "The zip's quenvo.exe --version: $printed"
