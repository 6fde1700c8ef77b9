#!/usr/bin/env bash
# Builds the project twice more and runs its tests under the sanitizers:
#   build-asan/  AddressSanitizer + UndefinedBehaviorSanitizer (+ LeakSanitizer):
#                the whole suite (unit tests, widget tests offscreen, the
#                program's lifecycle test);
#   build-tsan/  ThreadSanitizer: the tests that run worker threads, network
#                transfers and the strip's update cycle.
# Any report fails the run. Exits non-zero when a build or a run failed and
# names it. SANITIZERS selects the builds (default "asan tsan").
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)
supp="$root/tests/sanitizers"

# -O1 keeps the builds and the runs fast and the stack traces readable.
configure=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g"
    -DRSSSCRODA_BENCH=OFF -DRSSSCRODA_FUZZ=OFF)

# Worker threads, transfers, whole passes (also through the session) against
# hostile servers, and the strip's update cycle. integration_tests is built
# when the project has it.
tsan_tests='^(WorkerThread|UpdateWorker|Http|FeedParser|Keyword|TickerSession|SponsorListWorker)[A-Za-z]*\.|HostileNetworkTest\.|^Ticker(Update|Window)Test$'
tsan_targets=(unit_tests TickerUpdateTest TickerWindowTest '?integration_tests')

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:report_error_type=1"
# A 64 MiB quarantine of freed blocks (default 256) still catches a late use
# of anything our tests free, and keeps a whole update pass within the memory
# bound that the hostile-network test checks.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1:quarantine_size_mb=64"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
# Qt, cpp-httplib and the other system libraries are not instrumented: the
# memcpy or free they call is intercepted, but their own locks and atomics
# (Qt's thread pool that blends large images, a library's lazily built
# statics) are not, so their accesses would "race" with ours after every
# invisible hand-over. Only accesses made by our own (instrumented) code count.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$supp/tsan.supp:print_suppressions=0"

failed=()

# run_build NAME SANITIZE CTEST_REGEX TARGETS...: configure, build and test one
# sanitizer build in build-NAME/ (an empty regex runs every test, no targets
# builds everything). A target written as "?name" is built only if it exists.
run_build() {
    local name=$1 sanitize=$2 regex=$3; shift 3
    local dir="build-$name" start=$SECONDS
    local log; log=$(mktemp)
    echo "sanitize: $name ($sanitize) in $dir/"
    if ! cmake -S . -B "$dir" "${configure[@]}" -DRSSSCRODA_SANITIZE="$sanitize" >"$log" 2>&1; then
        cat "$log"; echo "sanitize: $name FAILED to configure"; failed+=("$name"); rm -f "$log"; return
    fi
    local targets=() target known
    known=$(ninja -C "$dir" -t targets all 2>/dev/null)
    for target in "$@"; do
        if [[ "$target" == \?* ]]; then
            target=${target#\?}
            grep -q "^$target:" <<<"$known" || continue
        fi
        targets+=("$target")
    done
    ((${#targets[@]} > 0)) && targets=(--target "${targets[@]}")
    if ! cmake --build "$dir" -j "$jobs" "${targets[@]}" >"$log" 2>&1; then
        tail -n 60 "$log"; echo "sanitize: $name FAILED to build"; failed+=("$name"); rm -f "$log"
        return
    fi
    rm -f "$log"
    local filter=()
    [[ -n "$regex" ]] && filter=(-R "$regex")
    if (cd "$dir" && ctest --output-on-failure --no-tests=error -j "$jobs" --timeout 300 "${filter[@]}"); then
        echo "sanitize: $name ok ($((SECONDS - start)) s)"
    else
        echo "sanitize: $name FAILED (tests)"; failed+=("$name")
    fi
}

for build in ${SANITIZERS:-asan tsan}; do
    case "$build" in
        asan) run_build asan address,undefined "" ;;
        tsan) run_build tsan thread "$tsan_tests" "${tsan_targets[@]}" ;;
        *) echo "sanitize: unknown build '$build'"; failed+=("$build") ;;
    esac
done

if ((${#failed[@]} > 0)); then
    echo "sanitize: FAILED: ${failed[*]}"
    exit 1
fi
echo "sanitize: all sanitizer builds passed"
