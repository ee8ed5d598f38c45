#!/usr/bin/env bash
# Builds the state fuzzer with clang, AddressSanitizer and UndefinedBehaviorSanitizer in a
# build tree of its own, and runs it over the seed corpus for a bounded time.
#
#   scripts/fuzz.sh [seconds]      (60 by default)
#
# ZEMBLOR_FUZZ_BUILD sets the build tree (build-fuzz), ZEMBLOR_FUZZ_JOBS the build jobs (4).
# New inputs go to <build>/fuzz-corpus; a crash, leak or hang leaves its input in <build>
# and makes the script fail.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEMBLOR_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${1:-60}"
cc="$(command -v clang-14 || command -v clang)"
cxx="$(command -v clang++-14 || command -v clang++)"

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DZEMBLOR_FUZZ=ON -DZEMBLOR_SANITIZE=ON \
    -DZEMBLOR_PLUGIN=OFF -DZEMBLOR_TESTS=OFF -DZEMBLOR_BENCH=OFF
cmake --build "$build" --parallel "${ZEMBLOR_FUZZ_JOBS:-4}" --target zemblor_state_fuzzer

corpus="$build/fuzz-corpus"
mkdir -p "$corpus"

# The processor reads the per-user preferences when it is built: keep them out of home.
settings="$(mktemp -d)"
trap 'rm -rf "$settings"' EXIT

XDG_CONFIG_HOME="$settings" "$build/fuzz/zemblor_state_fuzzer" "$corpus" "$root/fuzz/corpus" \
    -dict="$root/fuzz/state.dict" \
    -max_total_time="$seconds" \
    -timeout=10 \
    -rss_limit_mb=2048 \
    -max_len=65536 \
    -print_final_stats=1 \
    -artifact_prefix="$build/"
