#!/usr/bin/env bash
# Runs every benchmark of the build and prints its table.
set -euo pipefail
build=${1:-build}
if [[ -x "$build/benchmarks" ]]; then
    "$build/benchmarks" --benchmark_counters_tabular=true
else
    echo "no benchmarks built yet"
fi
