#!/usr/bin/env bash
# Installs what is missing, then builds and tests Quenvo three ways: a normal build with
# every test; an AddressSanitizer + UndefinedBehaviorSanitizer build with every test; a
# clang build of the fuzz targets, each run for a short while over its seed and regression
# corpus. Prints how long each stage took. Run as root from anywhere.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
fuzz_seconds=${QUENVO_FUZZ_SECONDS:-25}

stage_start=$SECONDS
timings=()
stage_done() {
    timings+=("$(printf '%-34s %4d s' "$1" $((SECONDS - stage_start)))")
    stage_start=$SECONDS
}

./scripts/install-deps.sh
stage_done "install dependencies"

# Every C++ file keeps the project's clang-format style; a file that drifted fails here.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
stage_done "formatting check"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
stage_done "normal build and tests"

# Sanitizer findings fail the test that meets them. Leaks are checked too; the
# suppressions file names the few system libraries that keep memory until exit.
# strict_string_checks holds for the suite only: it runs offscreen, while the X keyboard
# library that a real window loads on X11 reads a string past its end and trips it, so
# the window by hand runs without it (README, "Fuzzing").
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
if [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
    export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENVO_SANITIZE=ON
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"
stage_done "sanitizer build and tests"

fuzz_targets=(fuzz_reply fuzz_ipstring fuzz_workbook fuzz_plan fuzz_xlsx fuzz_xlsanswer)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUENVO_FUZZ=ON
cmake --build build-fuzz -j "$jobs" --target "${fuzz_targets[@]}"
# What a run finds goes to a scratch folder; the seed and regression corpora in the
# repository are only read. All targets run at once, each for fuzz_seconds.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
pids=()
for target in "${fuzz_targets[@]}"; do
    name=${target#fuzz_}
    mkdir -p "$scratch/$name"
    # A datagram can be as long as the endpoint delivers, 8,192 bytes; libFuzzer would
    # stop at 4,096.
    max_len=()
    [ "$name" = reply ] && max_len=(-max_len=8192)
    build-fuzz/fuzz/$target -max_total_time="$fuzz_seconds" -timeout=30 -rss_limit_mb=4096 "${max_len[@]}" \
        -print_final_stats=1 -artifact_prefix="$scratch/$name-" \
        "$scratch/$name" "fuzz/corpus/$name" "fuzz/regressions/$name" >"$scratch/$name.log" 2>&1 &
    pids+=($!)
done
passed=0
failed=0
for i in "${!fuzz_targets[@]}"; do
    target=${fuzz_targets[$i]}
    if wait "${pids[$i]}"; then
        passed=$((passed + 1))
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/${target#fuzz_}.log")
        echo "$target: no crash, timeout or leak in $runs runs"
    else
        failed=$((failed + 1))
        echo "$target FAILED; its log:"
        tail -n 60 "$scratch/${target#fuzz_}.log"
        for artifact in "$scratch/${target#fuzz_}"-*; do
            [ -e "$artifact" ] && echo "input: $artifact ($(base64 -w0 <"$artifact"))"
        done
    fi
done
stage_done "fuzz build and ${fuzz_seconds} s per target"

printf '%s\n' "${timings[@]}"
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
