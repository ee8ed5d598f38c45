#!/usr/bin/env bash
# Builds the fuzzers with clang, AddressSanitizer and UndefinedBehaviorSanitizer in a build
# tree of their own, and runs each over its seed corpus for a bounded time:
#   state        the processor's host state (setStateInformation over any bytes)
#   chain_text   the chain-text readers of the factory presets
#   preset_file  board and pedal preset files
#
#   scripts/fuzz.sh [seconds per fuzzer] [fuzzer ...]      (60, all three by default)
#
# ZEMBLOR_FUZZ_BUILD sets the build tree (build-fuzz), ZEMBLOR_FUZZ_JOBS the build jobs (4).
# New inputs go to <build>/fuzz-corpus/<fuzzer> and each fuzzer's output to <build>/<fuzzer>.log;
# a crash, leak or hang prints the end of that log, leaves its input in <build> and makes the
# script fail (after the other fuzzers have run).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEMBLOR_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${1:-60}"
shift || true
fuzzers=("$@")
[ ${#fuzzers[@]} -gt 0 ] || fuzzers=(state chain_text preset_file)
cc="$(command -v clang-14 || command -v clang)"
cxx="$(command -v clang++-14 || command -v clang++)"

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DZEMBLOR_FUZZ=ON -DZEMBLOR_SANITIZE=ON \
    -DZEMBLOR_PLUGIN=OFF -DZEMBLOR_TESTS=OFF -DZEMBLOR_BENCH=OFF

targets=()
for fuzzer in "${fuzzers[@]}"; do
    targets+=("zemblor_${fuzzer}_fuzzer")
done
cmake --build "$build" --parallel "${ZEMBLOR_FUZZ_JOBS:-4}" --target "${targets[@]}"

# The processor reads the per-user preferences when it is built, and the preset fuzzer
# writes files: keep both out of home.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

dictionary_of() {
    case "$1" in
        state) echo "$root/fuzz/state.dict" ;;
        chain_text) echo "$root/fuzz/chain_text.dict" ;;
        preset_file) echo "$root/fuzz/preset_file.dict" ;;
    esac
}

# A fixed seed and a fixed number of runs make every run try the same inputs, so a run that
# passed here passes again; the time limit only ever cuts it short.
runs_of() {
    case "$1" in
        state) echo 3000 ;;
        chain_text) echo 200000 ;;
        preset_file) echo 10000 ;;
    esac
}

failed=()
for fuzzer in "${fuzzers[@]}"; do
    corpus="$build/fuzz-corpus/$fuzzer"
    mkdir -p "$corpus"
    echo "== $fuzzer: $seconds s"

    if ! HOME="$home" XDG_CONFIG_HOME="$home/config" "$build/fuzz/zemblor_${fuzzer}_fuzzer" \
        "$corpus" "$root/fuzz/corpus/$fuzzer" \
        -dict="$(dictionary_of "$fuzzer")" \
        -max_total_time="$seconds" \
        -seed=1 \
        -runs="$(runs_of "$fuzzer")" \
        -timeout=10 \
        -rss_limit_mb=2048 \
        -max_len=65536 \
        -print_final_stats=1 \
        -artifact_prefix="$build/$fuzzer-" > "$build/$fuzzer.log" 2>&1; then
        failed+=("$fuzzer")
        tail -n 80 "$build/$fuzzer.log"
    else
        grep -E '^(Done|stat::)' "$build/$fuzzer.log" || true
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzers that failed: ${failed[*]}" >&2
    exit 1
fi
