#!/usr/bin/env bash
# Installs what building, running and testing Quenvo needs on Debian 12, and nothing
# when all of it is already there (not even `apt-get update`). Where another package
# manager (unattended-upgrades, a software centre) holds the package database, it waits
# for it, at most QUENVO_LOCK_WAIT seconds (default 600). Run as root.
set -euo pipefail

packages=(
    # build, and the formatting check of the test command
    build-essential cmake ninja-build pkg-config clang-format
    qt6-base-dev qt6-qpa-plugins nlohmann-json3-dev libxlsxwriter-dev
    # the translations: Qt 6's lupdate and lrelease, and the CMake functions that run them
    qt6-l10n-tools qt6-tools-dev
    # reading a written .xlsx package back to check it is complete, and reading
    # commissioning plans: .xlsx through minizip, .xls through FreeXL, CSV through libcsv
    libminizip-dev libfreexl-dev libcsv-dev
    # running: a CJK font so Chinese never shows as boxes where SimSun is missing,
    # and the desktop's handler for opening a display's web page
    fonts-wqy-zenhei fontconfig xdg-utils
    # Qt's own texts (dialog buttons, the file dialog) in Chinese
    qt6-translations-l10n
    # packaging: the launcher icon's PNG sizes rendered from its SVG, the .deb's library
    # dependencies, and the checks on the desktop entry, the metainfo file and the package
    librsvg2-bin dpkg-dev file desktop-file-utils appstream lintian
    # where the bash completion is installed, and its test
    bash-completion
    # tests: an X server for screenshots, network namespaces for real broadcast,
    # independent workbook readers, clang for the fuzz targets and sanitizer runtimes
    xvfb xauth iproute2 procps
    # the window manager's close request, sent to the window on that X server
    libxcb1-dev
    python3 python3-openpyxl python3-xlrd
    # an independent .xls writer for the plan reader's tests
    python3-xlwt
    clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

# The process holding one of apt's and dpkg's locks, as "NAME (process PID)"; nothing when
# none is held. apt takes them as POSIX record locks, which /proc/locks lists by inode.
lock_holder() {
    local file inode pid
    for file in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock \
        /var/cache/apt/archives/lock; do
        [ -e "$file" ] || continue
        inode=$(stat -c %i "$file")
        pid=$(awk -v inode="$inode" '$2 == "POSIX" { n = split($6, id, ":"); if (id[n] == inode) { print $5; exit } }' \
            /proc/locks)
        if [ -n "$pid" ]; then
            echo "$(cat "/proc/$pid/comm" 2>/dev/null || echo unknown) (process $pid)"
            return
        fi
    done
}

wait_limit=${QUENVO_LOCK_WAIT:-600}
waited=0
holder=$(lock_holder)
if [ -n "$holder" ]; then
    echo "Waiting for $holder to finish with the package database (at most $wait_limit s)..."
    while [ -n "$holder" ] && [ "$waited" -lt "$wait_limit" ]; do
        sleep 2
        waited=$((waited + 2))
        holder=$(lock_holder)
    done
    if [ -n "$holder" ]; then
        echo "install-deps.sh: $holder still holds the package database after $waited s;" \
            "nothing was installed. Run this again once it is done." >&2
        exit 1
    fi
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another package manager may still start between the wait and apt's own locking: apt then
# waits for it too, for what is left of the limit.
lock_timeout=(-o "DPkg::Lock::Timeout=$((wait_limit > waited ? wait_limit - waited : 0))")
apt-get "${lock_timeout[@]}" update -qq
apt-get "${lock_timeout[@]}" install -y -qq --no-install-recommends "${missing[@]}"
