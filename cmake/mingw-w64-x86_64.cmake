# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers (the -posix ones:
# std::thread and std::mutex need their thread model). QUENVO_WIN64_PREFIX is the Windows
# toolchain that scripts/build-windows-toolchain.sh builds: Qt in qt6.4.2/, the libraries
# in deps/. Programs are the build machine's own; headers, libraries and CMake packages
# come only from the MinGW tree and that toolchain.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(QUENVO_WIN64_PREFIX "$ENV{QUENVO_WIN64_PREFIX}" CACHE PATH "The Windows toolchain's folder")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUENVO_WIN64_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(QUENVO_WIN64_PREFIX)
    list(APPEND CMAKE_FIND_ROOT_PATH ${QUENVO_WIN64_PREFIX}/qt6.4.2 ${QUENVO_WIN64_PREFIX}/deps)
    # pkg-config answers for the Windows libraries, never for the build machine's.
    set(ENV{PKG_CONFIG_LIBDIR} ${QUENVO_WIN64_PREFIX}/deps/lib/pkgconfig)
    set(ENV{PKG_CONFIG_PATH} "")
    # The tests' programs run under Wine.
    set(CMAKE_CROSSCOMPILING_EMULATOR env QUENVO_WIN64_PREFIX=${QUENVO_WIN64_PREFIX}
        ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
