#!/usr/bin/env bash
# Makes the Windows toolchain Quenvo is cross-built with, and prints its folder: Qt for
# x86_64-w64-mingw32 (qt6.4.2/) and the libraries the program links (deps/: libxlsxwriter,
# minizip, libcsv), all built from Debian 12's own source packages with the MinGW-w64
# compilers. It lands in a cache outside the clone, in a folder named after the versions
# it holds, and is reused while that folder is complete:
#   QUENVO_WIN64_CACHE (default /var/cache/quenvo-win64, else ~/.cache/quenvo-win64)
# Qt is unpacked from a prebuilt archive of the same version when there is one,
#   QUENVO_QT_ARCHIVE (default ../shared/toolchains/qt6.4.2-mingw64.tar.xz beside the clone),
# and built from source otherwise (about 16 minutes on 8
# cores; QUENVO_WIN64_JOBS sets the parallel jobs, default 4).
# Needs scripts/install-deps.sh and scripts/install-windows-deps.sh to have run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${QUENVO_WIN64_JOBS:-4}

qt_version=6.4.2
qt_source=qt6-base=6.4.2+dfsg-10
xlsxwriter_source=libxlsxwriter=1.1.4-2
minizip_source=minizip=1.1-8+deb12u1
csv_source=libcsv=3.0.3+dfsg-6
# Raised whenever the recipe below changes what it builds.
recipe=2
key="qt${qt_version}-xlsxwriter1.1.4-minizip1.1-csv3.0.3-gcc$(x86_64-w64-mingw32-gcc-posix -dumpversion)-r${recipe}"

cache=${QUENVO_WIN64_CACHE:-}
if [ -z "$cache" ]; then
    cache=/var/cache/quenvo-win64
    mkdir -p "$cache" 2>/dev/null && [ -w "$cache" ] || cache=${XDG_CACHE_HOME:-$HOME/.cache}/quenvo-win64
fi
prefix=$cache/$key
if [ -f "$prefix/complete" ]; then
    echo "$prefix"
    exit 0
fi

say() { echo "build-windows-toolchain: $*" >&2; }
work=$cache/work-$key
rm -rf "$prefix" "$work"
mkdir -p "$prefix/deps/lib/pkgconfig" "$prefix/deps/include" "$work"
started=$(date +%s)

# Debian's source of a package, unpacked with its patches applied; prints the folder.
debian_source() {
    (cd "$work" && apt-get source -qq "$1" >&2)
    find "$work" -maxdepth 1 -mindepth 1 -type d -name "${1%%=*}-*" | head -n 1
}

toolchain_file=$root/cmake/mingw-w64-x86_64.cmake
cc=x86_64-w64-mingw32-gcc-posix
ar=x86_64-w64-mingw32-ar

# --- Qt --------------------------------------------------------------------------------
shared_qt=${QUENVO_QT_ARCHIVE:-$root/../shared/toolchains/qt${qt_version}-mingw64.tar.xz}
if [ -f "$shared_qt" ] && tar -tJf "$shared_qt" "qt${qt_version}/lib/cmake/Qt6/Qt6ConfigVersionImpl.cmake" >/dev/null 2>&1; then
    say "Qt $qt_version from $shared_qt"
    tar -C "$prefix" -xJf "$shared_qt"
    grep -q "PACKAGE_VERSION \"$qt_version\"" "$prefix/qt${qt_version}/lib/cmake/Qt6/Qt6ConfigVersionImpl.cmake" || {
        say "$shared_qt does not hold Qt $qt_version"
        exit 1
    }
else
    say "Qt $qt_version from Debian's source package $qt_source (this takes a while)"
    (cd "$work" && apt-get source -qq --download-only "$qt_source" >&2)
    tar -C "$work" -xJf "$work"/qt6-base_*.orig.tar.xz
    # The +dfsg tarball has no wintab: tablet events off. 6.4.2's Windows platform plugin
    # does not compile without OpenGL: desktop OpenGL on. No ICU for MinGW in Debian: code
    # page 936 goes through the system's own conversion. What the program does not use
    # (SQL, D-Bus, printing, Concurrent, Xml) is left out.
    cmake -S "$work/qtbase-everywhere-src-$qt_version" -B "$work/qt-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$prefix/qt${qt_version}" -DCMAKE_BUILD_TYPE=Release \
        -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_icu=OFF -DFEATURE_printsupport=OFF \
        -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF \
        -DFEATURE_opengl=ON -DFEATURE_opengl_desktop=ON -DINPUT_opengl=desktop \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF >&2
    cmake --build "$work/qt-build" --parallel "$jobs" >&2
    cmake --install "$work/qt-build" >&2
fi

# Qt's Chinese texts are the same files on every system: Debian's, for the same Qt version,
# where the Windows Qt looks for them (the tests load them from there).
mkdir -p "$prefix/qt${qt_version}/translations"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$prefix/qt${qt_version}/translations/"

deps=$prefix/deps
# A pkg-config file for one of the static libraries below.
write_pc() { # name version cflags libs
    cat >"$deps/lib/pkgconfig/$1.pc" <<EOF
prefix=$deps
includedir=\${prefix}/include
libdir=\${prefix}/lib

Name: $1
Description: $1 for x86_64-w64-mingw32
Version: $2
Cflags: $3
Libs: $4
EOF
}

# --- minizip (zlib comes from Debian's libz-mingw-w64-dev) -------------------------------
say "minizip from $minizip_source"
src=$(debian_source "$minizip_source")
mkdir -p "$deps/include/minizip" "$work/minizip-objects"
for file in ioapi.c unzip.c zip.c iowin32.c; do
    $cc -O2 -c "$src/$file" -o "$work/minizip-objects/${file%.c}.o"
done
$ar rcs "$deps/lib/libminizip.a" "$work"/minizip-objects/*.o
cp "$src"/{ioapi.h,unzip.h,zip.h,iowin32.h,crypt.h} "$deps/include/minizip/"
# zlib is linked statically, as everything here; libxlsxwriter's find module reads zlib's
# version from beside minizip's headers.
zlib=/usr/x86_64-w64-mingw32/lib/libz.a
cp /usr/x86_64-w64-mingw32/include/{zlib.h,zconf.h} "$deps/include/"
write_pc minizip 1.1 "-I\${includedir}/minizip" "-L\${libdir} -lminizip -l:libz.a"

# --- libcsv ------------------------------------------------------------------------------
say "libcsv from $csv_source"
src=$(debian_source "$csv_source")
$cc -O2 -c "$src/libcsv.c" -o "$work/libcsv.o"
$ar rcs "$deps/lib/libcsv.a" "$work/libcsv.o"
cp "$src/csv.h" "$deps/include/"

# --- libxlsxwriter, against the minizip above --------------------------------------------
say "libxlsxwriter from $xlsxwriter_source"
src=$(debian_source "$xlsxwriter_source")
QUENVO_WIN64_PREFIX=$prefix cmake -S "$src" -B "$work/xlsxwriter-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_SHARED_LIBS=OFF -DUSE_SYSTEM_MINIZIP=ON \
    -DMINIZIP_INCLUDE_DIR="$deps/include" -DMINIZIP_LIBRARY="$deps/lib/libminizip.a" \
    -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include -DZLIB_LIBRARY="$zlib" >&2
cmake --build "$work/xlsxwriter-build" --parallel "$jobs" >&2
cmake --install "$work/xlsxwriter-build" >&2
rm -f "$deps/lib/pkgconfig/xlsxwriter.pc"
write_pc xlsxwriter 1.1.4 "-I\${includedir}" "-L\${libdir} -lxlsxwriter -lminizip -l:libz.a"

# --- nlohmann/json: headers only, the same on every system --------------------------------
say "nlohmann/json's headers from Debian's nlohmann-json3-dev"
cp -r /usr/include/nlohmann "$deps/include/"
mkdir -p "$deps/share/cmake"
cp -r /usr/share/cmake/nlohmann_json "$deps/share/cmake/"

rm -rf "$work"
touch "$prefix/complete"
say "done in $(($(date +%s) - started)) s: $prefix"
echo "$prefix"
