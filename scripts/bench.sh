#!/usr/bin/env bash
# Builds the benchmarks in build-bench and runs them all, one report on standard output:
# reply bursts with both receive queues and the window's stalls, table sort and listing
# memory, reply decoding, workbook export, start-up, the window during a batch of changes. Every figure is printed beside its
# baseline or floor, measured in the same run, as min / median / max over at least five
# runs. Takes about fifteen minutes; run it on an otherwise idle machine, since other work
# only ever adds time. Exits non-zero when any benchmark found a wrong result (rows not
# all listed, a table out of order, a workbook that does not read back).
set -uo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh || exit 1
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build build-bench -j "$(nproc)" --target bench_burst bench_table bench_decode bench_export bench_startup bench_changerun quenvo-devsim >&2 ||
    exit 1
export QT_QPA_PLATFORM=offscreen

failed=()
section() {
    printf '\n== %s ==\n\n' "$1"
}
run() {
    local name=$1
    shift
    "$@" || failed+=("$name")
}

echo "Quenvo benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), kernel $(uname -r)"
echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "net.core.rmem_max $(cat /proc/sys/net/core/rmem_max), rmem_default $(cat /proc/sys/net/core/rmem_default)" \
    "(a stock Debian or Ubuntu laptop: 212992 both)"
section "1, 2. Reply bursts into the main window, both receive queues, and the window's stalls meanwhile"
run bench_burst build-bench/tools/bench/bench_burst 2> >(grep -v -e propagateSizeHints -e XDG_RUNTIME_DIR >&2)
section "3. Sorting 100,000 rows listed from replies by a header click"
run bench_table build-bench/tools/bench/bench_table
section "2. Reading one search reply, datagram to row cells"
run bench_decode build-bench/tools/bench/bench_decode
section "4, 5. Saving the table as a workbook"
run bench_export build-bench/tools/bench/bench_export
section "6. Start-up"
run bench_startup build-bench/tools/bench/bench_startup 2> >(grep -v -e propagateSizeHints -e XDG_RUNTIME_DIR >&2)
section "7. The window during a batch of 1,000 changes, beside listing their replies (Xvfb)"
run bench_changerun env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/tools/bench/bench_changerun \
    2> >(grep -v -e XDG_RUNTIME_DIR -e QStandardPaths >&2)
echo
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
if ((${#failed[@]})); then
    echo "WRONG RESULTS in: ${failed[*]}"
    exit 1
fi
