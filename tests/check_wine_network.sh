#!/usr/bin/env bash
# The Windows command line under Wine on a display segment made of network namespaces:
# the laptop (10.91.1.10/24) and the simulator's displays on one veth pair, two named lifts
# and 100 generated displays outside the laptop's subnet. A search lists every display, a
# set is confirmed, a plan of 100 rows is applied and confirmed, and the list saved as
# .xlsx and .xls reads back with openpyxl and xlrd.
#   check_wine_network.sh QUENVO_EXE QUENVO_DEVSIM
# Needs QUENVO_WIN64_PREFIX (the Windows toolchain) and root for the namespaces; prints
# SKIPPED without them. Wine gets a prefix of its own here, so that its server, which
# opens the sockets, starts inside the laptop's namespace.
set -euo pipefail

exe=$1
devsim=$2
root=$(cd "$(dirname "$0")/.." && pwd)
python=${QUENVO_PYTHON:-/usr/bin/python3}
laptop=quenvo-wine-laptop-$$
displays=quenvo-wine-displays-$$
if ! ip netns add "$laptop" 2>/dev/null; then
    echo "SKIPPED: network namespaces cannot be made here (they need root)"
    exit 0
fi
work=$(mktemp -d)
devsim_pid=
cleanup() {
    set +e
    [ -n "$devsim_pid" ] && kill "$devsim_pid" 2>/dev/null && wait "$devsim_pid" 2>/dev/null
    ip netns exec "$laptop" env WINEPREFIX="$work/wine" /usr/lib/wine/wineserver -k 2>/dev/null || true
    ip netns del "$laptop" 2>/dev/null || true
    ip netns del "$displays" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

ip netns add "$displays"
ip link add display0 netns "$laptop" type veth peer name eth0 netns "$displays"
ip -n "$laptop" addr add 10.91.1.10/24 dev display0
ip -n "$displays" addr add 10.91.1.20/24 dev eth0
for ns in "$laptop" "$displays"; do
    ip -n "$ns" link set lo up
done
ip -n "$laptop" link set display0 up
ip -n "$displays" link set eth0 up

ip netns exec "$displays" "$devsim" \
    --device "name=一号梯,mac=00-1A-2B-3C-4D-01,ip=10.91.1.20,mask=255.255.255.0,gw=10.91.1.1,dhcp=0" \
    --device "name=三号梯,mac=00-1A-2B-3C-4D-03,ip=172.31.9.20,mask=255.255.255.0,gw=172.31.9.1,dhcp=0" \
    --generate 100 --first-mac 02-00-00-00-10-00 --first-ip 172.31.10.10 >"$work/devsim.log" 2>&1 &
devsim_pid=$!

failures=0
# One check: its description, then the command that must succeed; its output shows on failure.
check() {
    local description=$1
    shift
    if "$@" >"$work/out" 2>&1; then
        echo "PASS: $description"
    else
        echo "FAIL: $description"
        tail -n 20 "$work/out"
        failures=$((failures + 1))
    fi
}
quenvo() {
    ip netns exec "$laptop" env QUENVO_WINEPREFIX="$work/wine" "$root/scripts/wine-run.sh" "$exe" "$@"
}
# Wine's first start in a new prefix takes a while; it is done before the checks.
quenvo --version >/dev/null

search_lists_everything() {
    quenvo search --wait 3 --format csv >"$work/listing.csv" &&
        "$python" -c 'import sys
# CSV lines end in CR LF, byte for byte.
rows = open(sys.argv[1], encoding="utf-8", newline="").read().split("\r\n")[:-1]
assert len(rows) == 103, len(rows)
text = "\n".join(rows)
assert "一号梯" in text and "三号梯" in text and "172.31.10.109" in text, text[:400]' "$work/listing.csv"
}
check "search lists all 102 displays, those outside the laptop's subnet too" search_lists_everything

set_is_confirmed() {
    quenvo set 00-1A-2B-3C-4D-01 --name 大堂一号 --wait 1 --timeout 5 | tee /dev/stderr | grep -q ": confirmed"
}
check "set is confirmed" set_is_confirmed

{
    echo "mac,ip,mask,gateway,name,dhcp"
    for i in $(seq 0 99); do
        # The simulator numbers its generated displays after the two named ones.
        printf '02-00-00-00-10-%02X,10.91.1.%d,255.255.255.0,0.0.0.0,%d层,0\n' $((i + 2)) $((i + 100)) $((i + 1))
    done
} >"$work/plan.csv"
apply_is_confirmed() {
    quenvo apply "$work/plan.csv" --wait 3 --timeout 10 --log "$work/changes.log" | tee /dev/stderr |
        grep -q "applied 100, confirmed 100, failed 0 of 100 planned"
}
check "apply of 100 rows is confirmed" apply_is_confirmed

# In a folder with a Chinese name, as a technician's documents folder often is.
mkdir -p "$work/张工的文件"
xlsx_reads_back() {
    quenvo search --wait 3 --output "$work/张工的文件/list.xlsx" &&
        "$python" -c 'import openpyxl, sys
rows = list(openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True))
assert len(rows) == 103, len(rows)
assert any("大堂一号" in str(row) for row in rows), rows[:3]' "$work/张工的文件/list.xlsx"
}
check "the list saved as .xlsx in a folder with a Chinese name reads back with openpyxl" xlsx_reads_back

xls_reads_back() {
    quenvo search --wait 3 --output "$work/list.xls" &&
        "$python" -c 'import xlrd, sys
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
assert sheet.nrows == 103, sheet.nrows
assert any("大堂一号" in str(sheet.row_values(r)) for r in range(sheet.nrows))' "$work/list.xls"
}
check "the list saved as .xls reads back with xlrd" xls_reads_back

if [ "$failures" -ne 0 ]; then
    echo "$failures of 5 Wine network checks failed"
    exit 1
fi
echo "All 5 Wine network checks passed"
