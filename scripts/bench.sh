#!/usr/bin/env bash
# Builds the benchmarks in build-bench and runs them all, one report on standard output:
# reply bursts with both receive queues and the window's stalls, table sort and listing
# memory, reply decoding, workbook export, closing under a flood, start-up, the window during a batch of changes (Xvfb),
# and the counts
# of the gate that have goals of their own. Every figure is printed beside its baseline or
# floor, measured in the same run, as min / median / max over at least five runs. Then it
# writes the figure table of README.md (between its "bench.sh figures" markers) from the
# lines the benchmarks printed, with the date, the machine, its load and its rmem_max, so
# that no figure is typed by hand. Takes about twenty minutes; run it on an otherwise idle
# machine, since other work only ever adds time. Exits non-zero when any benchmark found a
# wrong result (rows not all listed, a table out of order, a workbook that does not read
# back).
#
#   scripts/bench.sh [--no-readme]     --no-readme: leave README.md as it is
set -uo pipefail
cd "$(dirname "$0")/.."

update_readme=yes
[[ ${1:-} == --no-readme ]] && update_readme=

./scripts/install-deps.sh || exit 1
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build build-bench -j "$(nproc)" --target bench_burst bench_table bench_decode bench_export bench_close \
    bench_startup bench_changerun test_benchgate quenvo quenvo-devsim >&2 || exit 1
export QT_QPA_PLATFORM=offscreen

report=$(mktemp)
failures=$(mktemp)
trap 'rm -f "$report" "$failures"' EXIT
section() {
    printf '\n== %s ==\n\n' "$1"
}
# The report runs in a pipeline to tee, a shell of its own: failures go through a file.
run() {
    local name=$1
    shift
    "$@" || echo "$name" >>"$failures"
}
quiet_qt() {
    grep -v -e propagateSizeHints -e XDG_RUNTIME_DIR >&2
}

started=$(date -u '+%Y-%m-%d %H:%M UTC')
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
rmem_max=$(cat /proc/sys/net/core/rmem_max)
{
    echo "Quenvo benchmarks, $started"
    echo "Machine: $(nproc) cores, $cpu, kernel $(uname -r)"
    echo "Load average at the start: $load_start"
    echo "net.core.rmem_max $rmem_max, rmem_default $(cat /proc/sys/net/core/rmem_default)" \
        "(a stock Debian or Ubuntu laptop: 212992 both)"
    section "Reply bursts into the main window, both receive queues, and the window's stalls meanwhile"
    run bench_burst build-bench/tools/bench/bench_burst 2> >(quiet_qt)
    section "Sorting 100,000 rows listed from replies by a header click; listing memory"
    run bench_table build-bench/tools/bench/bench_table
    section "Reading one search reply, datagram to row cells"
    run bench_decode build-bench/tools/bench/bench_decode
    section "Saving the table as a workbook"
    run bench_export build-bench/tools/bench/bench_export
    section "Closing the window under a flood of valid replies"
    run bench_close build-bench/tools/bench/bench_close 2> >(quiet_qt)
    section "Start-up"
    run bench_startup build-bench/tools/bench/bench_startup 2> >(quiet_qt)
    section "The window during a batch of 1,000 changes, beside listing their replies (Xvfb)"
    run bench_changerun env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24" \
        build-bench/tools/bench/bench_changerun 2> >(grep -v -e XDG_RUNTIME_DIR -e QStandardPaths >&2)
    section "Counts of the gate (tests/test_benchgate.cpp) that have goals"
    gate=$(build-bench/tests/test_benchgate allocationsAndBytesPerListedRow 2>/dev/null)
    echo "$gate" | grep -e QINFO -e FAIL
    bytes=$(sed -n 's/.*per listed row: .* \([0-9][0-9]*\) bytes kept.*/\1/p' <<<"$gate")
    if [[ -n $bytes ]]; then
        verdict="not met"
        ((bytes <= 200)) && verdict=met
        echo "FIGURE | Heap kept per listed row, window, 100,000 replies with Chinese names (gate) | $bytes B | - | - | ≤ 200 B | $verdict |"
    fi
    echo
    echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
} | tee "$report"

load_end=$(sed -n 's/^Load average at the end: //p' "$report")
if [[ -n $update_readme ]]; then
    table=$(mktemp)
    {
        echo "<!-- bench.sh figures: begin (written by scripts/bench.sh; do not edit by hand) -->"
        echo "Figures of \`scripts/bench.sh\`, $started, on $(nproc) cores ($cpu), load average $load_start"
        echo "at the start and $load_end at the end, \`net.core.rmem_max\` $rmem_max. Every figure is min / median /"
        echo "max over the runs; ratio is ours / the floor of the same run, per run; a goal is judged on the median."
        echo
        echo "| Benchmark | Ours | Floor or baseline (same run) | Ratio | Goal | |"
        echo "|---|---|---|---|---|---|"
        sed -n 's/^FIGURE | /| /p' "$report"
        echo "<!-- bench.sh figures: end -->"
    } >"$table"
    python3 - "$table" <<'EOF'
import re, sys
table = open(sys.argv[1], encoding="utf-8").read()
readme = open("README.md", encoding="utf-8").read()
pattern = re.compile(r"<!-- bench.sh figures: begin.*?<!-- bench.sh figures: end -->\n", re.S)
if not pattern.search(readme):
    sys.exit("README.md has no bench.sh figures markers")
open("README.md", "w", encoding="utf-8").write(pattern.sub(lambda m: table, readme, count=1))
EOF
    rm -f "$table"
    echo "README.md: figure table written"
fi

if [[ -s $failures ]]; then
    echo "WRONG RESULTS in: $(tr '\n' ' ' <"$failures")"
    exit 1
fi
