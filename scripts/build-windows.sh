#!/usr/bin/env bash
# Builds Quenvo for 64-bit Windows here, with MinGW-w64: the Windows toolchain when it is
# missing (scripts/build-windows-toolchain.sh), the programs and the tests' programs in
# build-windows/, and what a Windows user downloads:
#   build-windows/package/quenvo-<version>-win64.zip        (portable: unzip and run bin\quenvo-window.exe)
#   build-windows/package/quenvo-<version>-win64-setup.exe  (NSIS installer)
# QUENVO_JOBS sets the parallel jobs (default 4). As root it first installs what is
# missing (scripts/install-windows-deps.sh).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-windows
jobs=${QUENVO_JOBS:-4}
cd "$root"

if [ "$(id -u)" = 0 ]; then
    scripts/install-windows-deps.sh
fi
started=$(date +%s)
prefix=$(QUENVO_WIN64_JOBS=$jobs scripts/build-windows-toolchain.sh)
export QUENVO_WIN64_PREFIX=$prefix
toolchain_done=$(date +%s)

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$prefix/qt6.4.2" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "$jobs"
built=$(date +%s)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=quenvo-$version-win64
package=$build/package
rm -rf "${package:?}/$name" "$package/$name.zip" "$package/$name-setup.exe"
cmake --install "$build" --prefix "$package/$name" --strip >/dev/null
(cd "$package" && zip -qr9 "$name.zip" "$name")
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$package/$name" \
    -DOUTFILE="$package/$name-setup.exe" packaging/windows/quenvo.nsi
echo "toolchain $((toolchain_done - started)) s, build $((built - toolchain_done)) s, packages $(($(date +%s) - built)) s"
ls -l "$package/$name.zip" "$package/$name-setup.exe"
