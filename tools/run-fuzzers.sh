#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in build-fuzz/ and runs
# each for a few seconds over its seed corpus in fuzz/corpus/<target>/.
# FUZZ_SECONDS sets the time per target (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-10}
build=build-fuzz

if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ not found, fuzzers skipped"; exit 0
fi
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRSSSCRODA_FUZZ=ON -DRSSSCRODA_GUI=OFF -DRSSSCRODA_TESTS=OFF -DRSSSCRODA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

failed=0
for target in "$build"/fuzz_*; do
    [[ -x "$target" ]] || continue
    name=$(basename "$target")
    scratch=$(mktemp -d)
    seeds="fuzz/corpus/$name"
    mkdir -p "$seeds"
    if "$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
        -artifact_prefix="$scratch/" "$scratch" "$seeds" >"$scratch/log" 2>&1; then
        echo "fuzz: $name ok ($(grep -o 'Done [0-9]* runs' "$scratch/log" || echo 'ran'))"
    else
        echo "fuzz: $name FAILED"; tail -n 40 "$scratch/log"; failed=1
        cp "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* . 2>/dev/null || true
    fi
    rm -rf "$scratch"
done
exit $failed
