#!/usr/bin/env bash
# A picture of the Windows build's window under Wine, in Chinese, listing simulated
# displays: the window and an X server (Xvfb) in one network namespace, the simulator in
# another, joined by a veth pair, so that no search leaves the machine. Needs root, the
# packages of scripts/build-windows.sh and the Linux simulator (build/ or build-linux/).
#   scripts/screenshot-windows.sh [PICTURE]   (default build-windows/package/window-wine.png)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
picture=${1:-$root/build-windows/package/window-wine.png}
window=$(ls -d "$root"/build-windows/package/quenvo-*-win64/bin/quenvo-window.exe | head -n 1)
devsim=
for candidate in "$root"/build/tools/devsim/quenvo-devsim "$root"/build-linux/tools/devsim/quenvo-devsim; do
    [ -x "$candidate" ] && devsim=$candidate && break
done
[ -n "$devsim" ] || { echo "screenshot-windows.sh: build the Linux simulator first (scripts/run.sh)" >&2; exit 1; }
laptop=quenvo-shot-laptop-$$
displays=quenvo-shot-displays-$$
work=$(mktemp -d)
cleanup() {
    set +e
    ip netns pids "$laptop" 2>/dev/null | xargs -r kill 2>/dev/null
    ip netns pids "$displays" 2>/dev/null | xargs -r kill 2>/dev/null
    sleep 1
    ip netns del "$laptop" 2>/dev/null
    ip netns del "$displays" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
ip netns add "$laptop"
ip netns add "$displays"
ip link add display0 netns "$laptop" type veth peer name eth0 netns "$displays"
ip -n "$laptop" addr add 10.91.1.10/24 dev display0
ip -n "$displays" addr add 10.91.1.20/24 dev eth0
for ns in "$laptop" "$displays"; do ip -n "$ns" link set lo up; done
ip -n "$laptop" link set display0 up
ip -n "$displays" link set eth0 up
ip netns exec "$displays" "$devsim" \
    --device "name=一号梯,mac=00-1A-2B-3C-4D-01,ip=10.91.1.20,mask=255.255.255.0,gw=10.91.1.1,dhcp=0" \
    --device "name=二号梯,mac=00-1A-2B-3C-4D-02,ip=10.91.1.21,mask=255.255.255.0,gw=10.91.1.1,dhcp=1" \
    --device "name=大堂屏,mac=00-1A-2B-3C-4D-04,ip=172.31.9.30,mask=255.255.255.0,gw=172.31.9.1,dhcp=0" \
    --generate 5 >/dev/null 2>&1 &

# Once Wine has drawn the window, 搜索设备 (which has the focus) is pressed, and the picture
# taken when the replies are listed.
ip netns exec "$laptop" env WINEPREFIX="$work/wine" WINEDEBUG=-all PATH=/usr/lib/wine:$PATH \
    xvfb-run -a -s "-screen 0 1024x640x24" bash -c '
        wine64 wineboot --init >/dev/null 2>&1
        wine64 "$1" >/dev/null 2>&1 &
        sleep 30
        xdotool mousemove 600 400 key space
        sleep 5
        import -window root "$2"' _ "$window" "$picture"
echo "Wrote $picture"
