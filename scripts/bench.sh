#!/usr/bin/env bash
# Builds the benchmarks in build-bench and runs them all, one report on standard output:
# reply bursts and window stalls, table sort, reply decoding, workbook export. Every
# figure is printed beside its baseline, measured in the same run. Takes a few minutes;
# run it on an otherwise idle machine, since other work only ever adds time.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-bench -j "$(nproc)" --target bench_burst bench_table bench_decode bench_export quenvo-devsim
export QT_QPA_PLATFORM=offscreen

section() {
    printf '\n== %s ==\n\n' "$1"
}

echo "Quenvo benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
section "1, 2. Reply bursts into the main window, and the window's stalls meanwhile"
build-bench/tools/bench/bench_burst 2> >(grep -v -e propagateSizeHints -e XDG_RUNTIME_DIR >&2)
section "3. Sorting 100,000 listed rows by a header click"
build-bench/tools/bench/bench_table
section "4. Reading one search reply, datagram to row cells"
build-bench/tools/bench/bench_decode
section "5. Saving the table as a workbook"
build-bench/tools/bench/bench_export
