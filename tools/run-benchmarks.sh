#!/usr/bin/env bash
# Runs every benchmark of the build and prints one table: each figure beside
# its reference (measured in the same run), the ratio, the target and whether
# it is met. Takes about three minutes. See tools/benchmark_report.py for what
# is measured and bench/README.md for the figures of one machine.
#   tools/run-benchmarks.sh [BUILD_FOLDER]     (BENCH_RUNS=N: timed runs per process;
#   BENCH_IDLE_SECONDS=S: length of the at-rest measurement, default 60;
#   BENCH_REFERENCE=FOLDER: another build measured beside it at rest)
set -euo pipefail
build=${1:-build}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
if [[ ! -x "$build/benchmarks" ]]; then
    echo "no benchmarks built yet (make build)"
    exit 1
fi
# The peer of the parsing comparison is Debian's python3-feedparser, for
# Debian's own interpreter (tools/install-deps.sh installs it).
exec /usr/bin/python3 "$source_dir/tools/benchmark_report.py" "$build"
