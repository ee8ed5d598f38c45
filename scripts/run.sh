#!/usr/bin/env bash
# Builds and starts the standalone program. ZEMBLOR_BUILD_DIR picks another build folder
# (default build).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${ZEMBLOR_BUILD_DIR:-build}"

bash scripts/setup.sh
# A configured folder keeps its options; the build step re-runs CMake itself when needed.
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --parallel "$(nproc)" --target Zemblor_Standalone

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "The program opens a window, and there is no display. Start it from a desktop session," >&2
    echo "or under a virtual display: xvfb-run -a $build/Zemblor_artefacts/Release/Standalone/Zemblor" >&2
    exit 1
fi

# The program takes no command line.
exec "$build/Zemblor_artefacts/Release/Standalone/Zemblor"
