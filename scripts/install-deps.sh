#!/usr/bin/env bash
# Installs what building, running and testing Quenvo needs on Debian 12, and nothing
# when all of it is already there. Run as root.
set -euo pipefail

packages=(
    # build, and the formatting check of the test command
    build-essential cmake ninja-build pkg-config clang-format
    qt6-base-dev qt6-qpa-plugins nlohmann-json3-dev libxlsxwriter-dev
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
    # tests: an X server for screenshots, network namespaces for real broadcast,
    # independent workbook readers, clang for the fuzz targets and sanitizer runtimes
    xvfb xauth iproute2 procps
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

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
