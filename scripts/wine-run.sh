#!/usr/bin/env bash
# Runs a program of the Windows build under Wine: `scripts/wine-run.sh PROGRAM.exe ARGS...`.
# Qt's DLLs and plugins come from the Windows toolchain (QUENVO_WIN64_PREFIX), the MinGW
# runtime from Debian's compiler packages. Wine's prefix is a throwaway one per user
# (QUENVO_WINEPREFIX, default /tmp/quenvo-wine-$UID), made on first use, so that no Wine
# setup of the machine is touched. The build's CMake uses this as the emulator of its tests.
set -euo pipefail

prefix=${QUENVO_WIN64_PREFIX:?QUENVO_WIN64_PREFIX names the Windows toolchain (scripts/build-windows-toolchain.sh)}
# Debian's wine64 package keeps its programs here; the wine package's wrappers are not needed.
export PATH=/usr/lib/wine:$PATH
export WINEPREFIX=${QUENVO_WINEPREFIX:-/tmp/quenvo-wine-$(id -u)}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
gcc_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
thread_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
# Wine's search path for DLLs, as Windows paths on drive Z:, Wine's view of /.
export WINEPATH="Z:$prefix/qt6.4.2/bin;Z:$gcc_runtime;Z:$thread_runtime"
export QT_PLUGIN_PATH=${QT_PLUGIN_PATH:-Z:$prefix/qt6.4.2/plugins}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wine64 wineboot --init >/dev/null 2>&1 || true
    wineserver --wait || true
fi
exec wine64 "$@"
