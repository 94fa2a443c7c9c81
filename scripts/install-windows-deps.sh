#!/usr/bin/env bash
# Installs what cross-building Quenvo for Windows and testing it under Wine needs on
# Debian 12, on top of scripts/install-deps.sh: the MinGW-w64 compilers, zlib for MinGW,
# Wine, NSIS, and a deb-src entry for the same suites so `apt-get source` can fetch the
# sources the Windows toolchain is built from. Does nothing when all of it is there.
# Run as root.
set -euo pipefail

packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
    wine64 nsis zip unzip xz-utils dpkg-dev
    # the picture of the window under Wine: a click and a screen grab
    xdotool imagemagick
)

sources=/etc/apt/sources.list.d/quenvo-debian-src.sources
need_update=no
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    cat >"$sources" <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    need_update=yes
fi

missing=()
for p in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ] && [ "$need_update" = no ]; then
    exit 0
fi

export DEBIAN_FRONTEND=noninteractive
lock_timeout=(-o "DPkg::Lock::Timeout=${QUENVO_LOCK_WAIT:-600}")
apt-get "${lock_timeout[@]}" update -qq
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get "${lock_timeout[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
