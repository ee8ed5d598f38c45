#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the release build (plug-in, program,
# tests, benchmark), the AddressSanitizer and ThreadSanitizer builds of the library and its
# tests, the fuzzers, and the Windows build with its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs="$(nproc)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZEMBLOR_SANITIZE=ON -DZEMBLOR_PLUGIN=OFF -DZEMBLOR_BENCH=OFF
cmake --build build-sanitize --parallel "$jobs"

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZEMBLOR_TSAN=ON -DZEMBLOR_PLUGIN=OFF -DZEMBLOR_BENCH=OFF
cmake --build build-tsan --parallel "$jobs"

# Tests that open windows need a display; give them a virtual one. -noreset: the server
# keeps running as it is when its last client leaves between two tests; a reset then
# drops every atom while the next test's window is being made (BadAtom).
run() {
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$@"
    else
        "$@"
    fi
}

source tests/sanitizers/options.sh
failures=()
rm -f build/Testing/Temporary/LastTestsFailed.log build-sanitize/Testing/Temporary/LastTestsFailed.log
run ctest --test-dir build --output-on-failure --parallel "$jobs" || failures+=("release tests")
run ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs" || failures+=("sanitizer tests")
rm -f build-tsan/Testing/Temporary/LastTestsFailed.log
run ctest --test-dir build-tsan --output-on-failure --parallel "$jobs" -E "$tsan_skipped_tests" || failures+=("thread sanitizer tests")
# Bounded fuzzing of the host state, the chain text and the preset files (clang, libFuzzer).
ZEMBLOR_FUZZ_JOBS="$jobs" bash scripts/fuzz.sh 45 || failures+=("fuzzers")
# The Windows x64 build and its tests under Wine; the program started twice.
ZEMBLOR_JOBS="$jobs" bash scripts/test-windows.sh || failures+=("windows (build-windows)")

# The last lines name what failed, so a log that only keeps its end still says it.
if [ ${#failures[@]} -gt 0 ]; then
    echo "== failed: ${failures[*]}"
    for tree in build build-sanitize build-tsan; do
        failed_log="$tree/Testing/Temporary/LastTestsFailed.log"
        if [ -s "$failed_log" ]; then
            echo "-- $tree:"
            cat "$failed_log"
        fi
    done
    exit 1
fi
echo "== all tests passed"
