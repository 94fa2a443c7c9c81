#!/usr/bin/env bash
# Runs the package's postinst and postrm as dpkg would, against a stand-in for sysctl that
# keeps the receive queue limit in a file, in a mount namespace of their own whose /var/lib,
# sysctl.d folders and /etc/sysctl.conf are empty scratch space: this machine's limit and
# files are never touched. A limit larger than Quenvo's stays as it is; a smaller one is
# raised, and put back on remove or purge only while it is still the one the package set;
# an administrator's persistent setting is never lowered; installing into another root
# (DPKG_ROOT) leaves the running limit alone.
#
# Usage: check_maintainer_scripts.sh DEBIAN_DIR
set -euo pipefail
scripts=$(cd "$1" && pwd)

if [[ ${QUENVO_MAINTAINER_SCRIPTS_NAMESPACE:-} != yes ]]; then
    if ! unshare --user --map-root-user --mount true 2>/dev/null; then
        echo "SKIPPED: no mount namespace can be made here (unshare --user --mount failed)"
        exit 0
    fi
    exec env QUENVO_MAINTAINER_SCRIPTS_NAMESPACE=yes unshare --user --map-root-user --mount bash "$0" "$scripts"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Empty in this namespace only: the package's state, every folder sysctl.d files are read
# from, and /etc/sysctl.conf.
for folder in /var/lib /run /etc/sysctl.d /usr/local/lib /usr/lib/sysctl.d /lib/sysctl.d; do
    if [[ -d $folder ]]; then
        mount -t tmpfs tmpfs "$folder"
    fi
done
mkdir -p /usr/local/lib/sysctl.d /run/sysctl.d
: >"$scratch/sysctl.conf"
mount --bind "$scratch/sysctl.conf" /etc/sysctl.conf

mkdir -p "$scratch/bin"
cat >"$scratch/bin/sysctl" <<'STUB'
#!/bin/sh
# sysctl -n net.core.rmem_max | sysctl -q -w net.core.rmem_max=VALUE
for argument; do
    case $argument in
    net.core.rmem_max=*) echo "${argument#*=}" >"$STUB_VALUE"; echo "$argument" >>"$STUB_WRITES"; exit 0 ;;
    net.core.rmem_max) cat "$STUB_VALUE"; exit 0 ;;
    esac
done
exit 1
STUB
chmod +x "$scratch/bin/sysctl"
export PATH="$scratch/bin:$PATH" STUB_VALUE=$scratch/value STUB_WRITES=$scratch/writes
unset DPKG_ROOT
target_root=$scratch/target

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run NAME RUNNING_BEFORE EXPECTED_RUNNING EXPECTED_PACKAGE_WRITES COMMANDS...
run() {
    local name=$1 before=$2 expected=$3 writes=$4
    shift 4
    rm -rf /var/lib/quenvo /etc/sysctl.d/* "$target_root" "$STUB_WRITES"
    : >/etc/sysctl.conf
    mkdir -p "$target_root"
    echo "$before" >"$STUB_VALUE"
    : >"$STUB_WRITES"
    "$@"
    local running written
    running=$(cat "$STUB_VALUE")
    written=$(wc -l <"$STUB_WRITES")
    if [[ $running != "$expected" || $written != "$writes" ]]; then
        fail "$name: the limit is $running after $written write(s) by the package, not $expected after $writes"
    else
        echo "ok: $name"
    fi
}

configure() { sh "$scripts/postinst" configure; }
remove() { sh "$scripts/postrm" remove; }
purge() { remove && sh "$scripts/postrm" purge; }
# What an administrator does by hand: sets the running limit, or writes it to a file of
# their own and applies it.
admin_sets() { echo "$1" >"$STUB_VALUE"; }
admin_persists() {
    echo "net.core.rmem_max = $1" >/etc/sysctl.d/99-local.conf
    admin_sets "$1"
}
admin_persists_in_sysctl_conf() {
    printf '# local\nnet/core/rmem_max=%s\n' "$1" >/etc/sysctl.conf
    admin_sets "$1"
}
into_target() { DPKG_ROOT=$target_root "$@"; }

run "a larger limit stays" 8388608 8388608 0 configure
run "an equal limit stays" 4194304 4194304 0 configure
run "a smaller limit is raised" 212992 4194304 1 configure
run "remove puts the smaller limit back" 212992 212992 2 eval 'configure; remove'
run "purge puts the smaller limit back" 212992 212992 2 eval 'configure; purge'
run "purge after remove changes nothing more" 212992 212992 2 eval 'configure; remove; sh "$scripts/postrm" purge'
run "remove keeps a limit changed since" 212992 16777216 1 eval 'configure; admin_sets 16777216; remove'
run "purge without an earlier raise changes nothing" 8388608 8388608 0 eval 'configure; purge'
run "a second configure keeps the first limit for purge" 212992 212992 2 eval 'configure; configure; purge'
run "purge after a reinstall puts back what the administrator set in between, not the first limit" \
    212992 1048576 4 eval 'configure; remove; admin_sets 1048576; configure; purge'
run "purge keeps an administrator's persistent 4 MiB" 212992 4194304 1 eval 'configure; admin_persists 4194304; purge'
run "purge keeps an administrator's persistent 4 MiB in /etc/sysctl.conf" \
    212992 4194304 1 eval 'configure; admin_persists_in_sysctl_conf 4194304; purge'
run "installing into another root leaves the running limit alone" 212992 212992 0 into_target configure
[[ -z $(find /var/lib "$target_root" -path '*quenvo*') ]] ||
    fail "installing into another root recorded a limit: $(find /var/lib "$target_root" -path '*quenvo*')"
run "purging from another root leaves the running limit alone" \
    212992 4194304 1 eval 'configure; into_target purge'
[[ -e /var/lib/quenvo/rmem_max-raised ]] || fail "purging from another root took this system's record"
run "purge leaves no folder behind" 212992 212992 2 eval 'configure; purge'
[[ ! -e /var/lib/quenvo ]] || fail "purge left /var/lib/quenvo"

if ((failures > 0)); then
    exit 1
fi
