#!/usr/bin/env bash
# Checks what a user installs: `cmake --install` into a staging folder puts every file in
# its standard place, the launcher entry and the metainfo pass their validators, the .deb
# holds the same files with the library dependencies dpkg-shlibdeps found plus the font,
# xdg-utils and Qt's translations, lintian finds no error, and the installed program runs.
# In CI (CI=true, as root) the package is installed with dpkg -i and removed again;
# elsewhere it is unpacked into a scratch root.
#
# Usage: check_package.sh BUILD_DIR VERSION HAS_COMMAND_LINE (1 or 0)
set -euo pipefail
build=$1
version=$2
has_command_line=$3

for tool in desktop-file-validate appstreamcli cpack dpkg-deb dpkg-shlibdeps lintian man file readelf; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 0
    fi
done

scratch=$(mktemp -d)
installed_by_us=
cleanup() {
    if [[ -n $installed_by_us ]]; then
        dpkg --purge quenvo >/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

app_id=io.github.quenvo.Quenvo
expected_files=(
    bin/quenvo
    bin/quenvo-devsim
    libexec/quenvo/quenvo-window
    share/applications/$app_id.desktop
    share/metainfo/$app_id.metainfo.xml
    share/icons/hicolor/scalable/apps/quenvo.svg
    share/man/man1/quenvo.1.gz
    share/man/man1/quenvo-devsim.1.gz
    share/man/zh_CN/man1/quenvo.1.gz
    share/man/zh_CN/man1/quenvo-devsim.1.gz
    share/doc/quenvo/copyright
    share/doc/quenvo/changelog.Debian.gz
    share/bash-completion/completions/quenvo
    share/doc/quenvo/manual/zh_CN/index.html
    share/doc/quenvo/manual/en/index.html
    share/doc/quenvo/manual/images/main-window-zh_CN.png
    share/doc/quenvo/manual/images/main-window-en.png
    share/bash-completion/completions/quenvo-devsim
    lib/sysctl.d/50-quenvo.conf
    libexec/quenvo/quenvo-xlsreader
    libexec/quenvo/libquenvo-fileformats.so
)
icon_sizes=(16 22 24 32 48 64 128 256)
for size in "${icon_sizes[@]}"; do
    expected_files+=("share/icons/hicolor/${size}x${size}/apps/quenvo.png")
done

echo "== install into a staging folder"
stage=$scratch/stage
cmake --install "$build" --prefix "$stage" >/dev/null
for f in "${expected_files[@]}"; do
    [[ -f $stage/$f ]] || fail "cmake --install did not install $f"
done
for size in "${icon_sizes[@]}"; do
    png=$stage/share/icons/hicolor/${size}x${size}/apps/quenvo.png
    [[ -f $png ]] && ! file -b "$png" | grep -q "PNG image data, $size x $size," &&
        fail "$png is not a $size x $size PNG: $(file -b "$png")"
done
grep -qx 'net.core.rmem_max = 4194304' "$stage/lib/sysctl.d/50-quenvo.conf" ||
    fail "the sysctl drop-in does not raise net.core.rmem_max to 4194304"

echo "== launcher entry"
desktop=$stage/share/applications/$app_id.desktop
# Hints count too: two main categories would show the program twice in some menus.
validation=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate rejects $app_id.desktop"
[[ -z $validation ]] || fail "desktop-file-validate says: $validation"
entry() { sed -n "s/^$1=//p" "$desktop"; }
# The plain keys in English, the Chinese under [zh_CN], as freedesktop.org's entries are.
for key in Name GenericName Comment; do
    value=$(entry $key)
    if [[ -z $value ]] || LC_ALL=C grep -q '[^ -~]' <<<"$value"; then
        fail "$key is \"$value\", not English"
    fi
    [[ -n $(entry "$key\[zh_CN\]") ]] || fail "no Chinese ${key}[zh_CN]"
done
[[ $(entry Name) == Quenvo ]] || fail "Name is \"$(entry Name)\", not Quenvo"
[[ $(entry 'Name\[zh_CN\]') == 网络楼显配置 ]] || fail "Name[zh_CN] is \"$(entry 'Name\[zh_CN\]')\", not 网络楼显配置"
[[ $(entry Categories) == "Network;" ]] || fail "Categories are \"$(entry Categories)\""
[[ -x $stage/bin/$(entry Exec) ]] || fail "Exec=$(entry Exec) is not an installed program"
[[ -f $stage/share/icons/hicolor/scalable/apps/$(entry Icon).svg ]] || fail "Icon=$(entry Icon) is not installed"

echo "== AppStream metainfo"
metainfo=$stage/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
# The software centre names it as the menu does.
grep -q "<name>$(entry Name)</name>" "$metainfo" || fail "the metainfo's name is not the entry's Name, $(entry Name)"
grep -q "<name xml:lang=\"zh_CN\">$(entry 'Name\[zh_CN\]')</name>" "$metainfo" ||
    fail "the metainfo's Chinese name is not the entry's Name[zh_CN]"
grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "the metainfo's releases do not name this version, $version"

echo "== licence notices"
# Every library the installed programs and the module load, as ldd resolves them, comes from
# a package that data/debian/copyright names: what links libxlsxwriter links is shipped too.
package_of() { # LIBRARY_PATH: the package holding it, seen through /usr-merged paths
    local candidate
    for candidate in "$1" "$(readlink -f "$1")" "/usr${1#/usr}" "${1#/usr}"; do
        dpkg -S "$candidate" 2>/dev/null | grep -v '^diversion' | head -n 1 | cut -d: -f1 | grep . && return
    done
    echo "(no package: $1)"
}
named=$(tr '\n' ' ' <"$stage/share/doc/quenvo/copyright" | grep -o '([^)]*)' | tr -d '()' | tr ',' '\n' | tr -d ' ')
linked=$(for program in bin/quenvo bin/quenvo-devsim libexec/quenvo/quenvo-window libexec/quenvo/quenvo-xlsreader \
    libexec/quenvo/libquenvo-fileformats.so; do
    ldd "$stage/$program" | awk '/=> \// { print $3 }'
done | sort -u | while read -r library; do package_of "$library"; done | sort -u)
for package in $linked; do
    grep -qxF -- "$package" <<<"$named" || fail "data/debian/copyright does not name $package, which the programs load"
done

echo "== manual pages"
# groff cannot always break a line of Chinese, which has no spaces; those warnings are
# accepted for the Chinese pages, no other.
for page in man1/quenvo man1/quenvo-devsim zh_CN/man1/quenvo zh_CN/man1/quenvo-devsim; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$stage/share/man/$page.1.gz" 2>&1 >/dev/null)
    [[ $page == zh_CN/* ]] && warnings=$(grep -v "warning \[.*\]: \(can't break\|cannot adjust\) line" <<<"$warnings" || true)
    [[ -z $warnings ]] || fail "man reports for $page.1: $warnings"
    zcat "$stage/share/man/$page.1.gz" | head -n 1 | grep -q "\"Quenvo $version\"" ||
        fail "$page.1 does not name this version, $version"
done
# Every option a program's --help lists is in both of its pages.
page_lacks() { # PAGE OPTION...
    local source option
    source=$(zcat "$stage/share/man/$1.1.gz" | sed 's/\\-/-/g')
    shift
    for option in "$@"; do
        grep -q -- "$option" <<<"$source" || echo "$option"
    done
}
help_options() { grep -oE '(^|[ ,])--[a-z][a-z-]*' | sed 's/^[ ,]//' | sort -u; }
devsim_options=$("$stage/bin/quenvo-devsim" --help | help_options)
quenvo_options=$(for command in search set restart apply; do
    "$stage/bin/quenvo" --lang en "$command" --help
done | help_options)
for language in man1 zh_CN/man1; do
    missing=$(page_lacks "$language/quenvo-devsim" $devsim_options)
    [[ -z $missing ]] || fail "$language/quenvo-devsim.1 leaves out" $missing
    if [[ $has_command_line == 1 ]]; then
        missing=$(page_lacks "$language/quenvo" $quenvo_options --version)
        [[ -z $missing ]] || fail "$language/quenvo.1 leaves out" $missing
    fi
done

echo "== Debian package"
cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack failed"; exit 1; }
deb=$(find "$scratch/package" -maxdepth 1 -name "quenvo_${version}-*.deb" | head -n 1)
[[ -n $deb ]] || { fail "cpack wrote no quenvo_${version}-*.deb"; exit 1; }
echo "$(basename "$deb")"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in "${expected_files[@]}"; do
    grep -qx "./usr/$f" <<<"$contents" || fail "the package lacks /usr/$f"
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libxlsxwriter libc6 \
    fonts-wqy-zenhei xdg-utils qt6-translations-l10n; do
    grep -q "\(^\|, \)$package" <<<"$depends" || fail "Depends names no $package"
done
grep -q '\(^\|, \)libfreexl1' <<<"$depends" || fail "Depends names no libfreexl1"
# Each package once: the list CPack is given and what dpkg-shlibdeps finds are joined as they are.
named_twice=$(sed 's/, /\n/g' <<<"$depends" | sed 's/[ (].*//' | sort | uniq -d)
[[ -z $named_twice ]] || fail "Depends names more than once:" $named_twice
dpkg-deb -I "$deb" postinst >/dev/null 2>&1 || fail "the package has no postinst applying the sysctl drop-in"
dpkg-deb -I "$deb" postrm >/dev/null 2>&1 || fail "the package has no postrm undoing the limit on purge"
# The programs load their libraries from the system's folders only.
dpkg-deb -x "$deb" "$scratch/unpacked"
for program in usr/bin/quenvo usr/bin/quenvo-devsim usr/libexec/quenvo/quenvo-window usr/libexec/quenvo/quenvo-xlsreader \
    usr/libexec/quenvo/libquenvo-fileformats.so; do
    runpath=$(readelf -d "$scratch/unpacked/$program" | grep -E 'RUNPATH|RPATH' || true)
    [[ -z $runpath ]] || fail "/$program has a run path: $runpath"
done

echo "== lintian"
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"

echo "== installed program"
if [[ ${CI:-} == true && $EUID -eq 0 ]]; then
    # CI's machine is the test's own: a package left by an interrupted run is replaced.
    installed_by_us=yes
    dpkg -i "$deb" >/dev/null || fail "dpkg -i failed"
    root=
else
    root=$scratch/root
    dpkg -x "$deb" "$root"
fi
for f in /usr/bin/quenvo /usr/bin/quenvo-devsim /usr/libexec/quenvo/quenvo-xlsreader \
    /usr/share/applications/$app_id.desktop /usr/lib/sysctl.d/50-quenvo.conf; do
    [[ -e $root$f ]] || fail "$f is not there after installing the package"
done
for program in /usr/bin/quenvo /usr/libexec/quenvo/quenvo-window /usr/libexec/quenvo/quenvo-xlsreader \
    /usr/libexec/quenvo/libquenvo-fileformats.so; do
    unresolved=$(ldd "$root$program" | grep 'not found' || true)
    [[ -z $unresolved ]] || fail "the installed $program misses libraries: $unresolved"
done
# The command line runs on Qt Core alone; only the window's program loads the widgets.
if ldd "$root/usr/bin/quenvo" | grep 'libQt6\(Gui\|Widgets\)' >/dev/null; then
    fail "the installed quenvo links the widget libraries: the command line should not load them"
fi
# Nor the file formats' libraries, which come with its module when a command needs them.
formats_linked=$(ldd "$root/usr/bin/quenvo" | grep -o 'lib\(xlsxwriter\|crypto\|minizip\|csv\|freexl\)[^ ]*' || true)
[[ -z $formats_linked ]] || fail "the installed quenvo links the file formats' libraries:" $formats_linked
if "$root/usr/bin/quenvo-devsim" --help | grep -q -- '--generate'; then :; else
    fail "the installed quenvo-devsim --help does not list its options"
fi
# The .xls reader answers a file that is no workbook with its refusal record.
answer=$("$root/usr/libexec/quenvo/quenvo-xlsreader" </dev/null | od -An -c | tr -d ' \n' || true)
[[ $answer == F* ]] || fail "the installed .xls reader answers \"$answer\" to a file that is no workbook"
# Without a command line the program would open its window instead.
if [[ $has_command_line == 1 ]]; then
    reported=$(timeout 10 "$root/usr/bin/quenvo" --version 2>&1 || true)
    grep -q "$version" <<<"$reported" || fail "the installed quenvo --version says \"$reported\", not $version"
    # apply reads its plan with the file-format module before anything is sent: a plan with
    # a broken address shows that the installed program finds the module and reads with it.
    plan=$scratch/plan.csv
    printf 'mac,ip\n00-1A-2B-3C-4D-5E,10.0.0.1.\n' >"$plan"
    reported=$(timeout 10 "$root/usr/bin/quenvo" --lang en apply "$plan" 2>&1 || true)
    [[ $reported == "quenvo: $plan:2: ip \"10.0.0.1.\" is no IPv4 address like 192.168.1.80" ]] ||
        fail "the installed quenvo does not read a plan with its file-format module: $reported"
fi

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "The installed tree, the launcher entry, the metainfo and the package are complete."
