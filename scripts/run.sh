#!/usr/bin/env bash
# Builds and starts the standalone program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)" --target Zemblor_Standalone

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "The program opens a window, and there is no display. Start it from a desktop session," >&2
    echo "or under a virtual display: xvfb-run -a build/Zemblor_artefacts/Release/Standalone/Zemblor" >&2
    exit 1
fi

# The program takes no command line.
exec build/Zemblor_artefacts/Release/Standalone/Zemblor
