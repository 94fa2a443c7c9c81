#!/usr/bin/env bash
# Simulated elevator floor-indicator displays, for trying Quenvo without real ones.
#
# Quenvo and every display both use UDP port 9192 on all addresses, so simulated
# displays cannot share the host's network stack with the program. This script gives
# them a network namespace of their own, joined to the host by a veth pair as if by a
# cable to a display segment: the host side gets an address on that segment and no
# gateway, like a technician's laptop plugged into a building's display network.
#
# Usage, as root, after building into ./build:
#   scripts/demo-displays.sh [SUBNET]
# SUBNET is the first three numbers of the display segment (default 192.168.222).
# Then start Quenvo (scripts/run.sh) and press 搜索设备. Ctrl+C stops the displays and
# removes the namespace and the veth pair.
set -euo pipefail
cd "$(dirname "$0")/.."

simulator=./build/tools/devsim/quenvo-devsim
subnet=${1:-192.168.222}
namespace=quenvo-demo-$$
host_link=qvdemo$$

if [[ $EUID -ne 0 ]]; then
    echo "Run as root: the script creates a network namespace and a veth pair." >&2
    exit 1
fi
if [[ ! -x $simulator ]]; then
    echo "The simulator $simulator is missing. scripts/run.sh builds it, or:" >&2
    echo "  cmake -S . -B build -G Ninja && cmake --build build --target quenvo-devsim" >&2
    exit 1
fi
if ! [[ $subnet =~ ^([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})$ ]] ||
    ((BASH_REMATCH[1] > 255 || BASH_REMATCH[2] > 255 || BASH_REMATCH[3] > 255)); then
    echo "SUBNET must be three numbers like 192.168.222, not \"$subnet\"." >&2
    exit 1
fi
if ip -4 route show table all match "$subnet.0/24" | grep -qv '^default'; then
    echo "This computer already has a route into $subnet.0/24; pick another SUBNET:" >&2
    ip -4 route show table all match "$subnet.0/24" | grep -v '^default' >&2
    exit 1
fi

simulator_pid=
cleanup() {
    trap - EXIT INT TERM
    if [[ -n $simulator_pid ]] && kill -0 "$simulator_pid" 2>/dev/null; then
        kill "$simulator_pid" 2>/dev/null || true
        wait "$simulator_pid" 2>/dev/null || true
    fi
    ip link del "$host_link" 2>/dev/null || true
    ip netns del "$namespace" 2>/dev/null || true
    echo "Stopped the displays; removed namespace $namespace and veth $host_link."
}
trap cleanup EXIT
trap 'exit 130' INT TERM

ip netns add "$namespace"
ip link add "$host_link" type veth peer name eth0 netns "$namespace"
ip addr add "$subnet.1/24" dev "$host_link"
ip link set "$host_link" up
ip -n "$namespace" link set lo up
ip -n "$namespace" addr add "$subnet.2/24" dev eth0
ip -n "$namespace" link set eth0 up

cat <<INFO
Display segment $subnet.0/24: this computer is $subnet.1 on $host_link (no gateway),
the displays answer from $subnet.2 in network namespace $namespace.
They need a namespace of their own because Quenvo and the displays all use UDP port
9192 on every address. One display reports an address outside the segment, as a
wrongly configured one would: Quenvo still finds it, since it searches by broadcast.
Start Quenvo now (scripts/run.sh) and press 搜索设备. The search goes out on every
network this computer is on, not only this segment: real displays on those networks
answer too. Ctrl+C stops the displays.

INFO

ip netns exec "$namespace" "$simulator" \
    --device "name=一号梯,mac=00-1A-2B-3C-4D-01,ip=$subnet.101,mask=255.255.255.0,gw=$subnet.254,dhcp=0" \
    --device "name=二号梯,mac=00-1A-2B-3C-4D-02,ip=$subnet.102,mask=255.255.255.0,gw=$subnet.254,dhcp=1" \
    --device "name=三号梯,mac=00-1A-2B-3C-4D-03,ip=$subnet.103,mask=255.255.255.0,gw=$subnet.254,dhcp=0" \
    --device "name=地下车库,mac=00-1A-2B-3C-4D-04,ip=$subnet.104,mask=255.255.255.0,gw=$subnet.254,dhcp=1" \
    --device "name=大堂屏,mac=00-1A-2B-3C-4D-05,ip=10.10.20.30,mask=255.255.255.0,gw=10.10.20.1,dhcp=0" &
simulator_pid=$!
wait "$simulator_pid"
