#!/usr/bin/env bash
# Runs the package's postinst and postrm against a stand-in for sysctl that keeps the
# receive queue limit in a file, under a scratch DPKG_ROOT: a limit larger than Quenvo's
# stays as it is, a smaller one is raised and put back on purge, and one changed since is
# left alone.
#
# Usage: check_maintainer_scripts.sh DEBIAN_DIR
set -euo pipefail
scripts=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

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
export PATH="$scratch/bin:$PATH" STUB_VALUE=$scratch/value STUB_WRITES=$scratch/writes DPKG_ROOT=$scratch/root

failures=0
# check NAME RUNNING_BEFORE COMMANDS... EXPECTED_RUNNING EXPECTED_WRITES
run() {
    local name=$1 before=$2 expected=$3 writes=$4
    shift 4
    rm -rf "$scratch/root" "$STUB_WRITES"
    mkdir -p "$scratch/root"
    echo "$before" >"$STUB_VALUE"
    : >"$STUB_WRITES"
    "$@"
    local running
    running=$(cat "$STUB_VALUE")
    local written
    written=$(wc -l <"$STUB_WRITES")
    if [[ $running != "$expected" || $written != "$writes" ]]; then
        echo "FAIL: $name: the limit is $running after $written write(s), not $expected after $writes"
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
}

configure() { sh "$scripts/postinst" configure; }
purge() { sh "$scripts/postrm" remove && sh "$scripts/postrm" purge; }
changed_by_admin() { echo 16777216 >"$STUB_VALUE"; }

run "a larger limit stays" 8388608 8388608 0 configure
run "an equal limit stays" 4194304 4194304 0 configure
run "a smaller limit is raised" 212992 4194304 1 configure
run "purge puts the smaller limit back" 212992 212992 2 eval 'configure; purge'
run "purge keeps a limit changed since" 212992 16777216 1 eval 'configure; changed_by_admin; purge'
run "purge without an earlier raise changes nothing" 8388608 8388608 0 eval 'configure; purge'
run "a second configure keeps the first limit for purge" 212992 212992 2 eval 'configure; configure; purge'
[[ ! -e $scratch/root/var/lib/quenvo ]] || { echo "FAIL: purge left /var/lib/quenvo"; failures=$((failures + 1)); }

if ((failures > 0)); then
    exit 1
fi
