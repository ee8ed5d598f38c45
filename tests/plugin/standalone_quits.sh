#!/usr/bin/env bash
# Starts the standalone program, waits for its window, closes it and checks that the
# program exits cleanly. Runs itself under a virtual display when there is none.
# Usage: standalone_quits.sh <program> <window closer>
set -uo pipefail

program="$1"
closer="$2"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi

# The program keeps its settings under the home folder: give it a private one.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

if HOME="$home" XDG_CONFIG_HOME="$home/.config" "$closer" Zemblor 30 "$program"; then
    echo "the program showed its window and quit cleanly"
else
    echo "FAIL"
    exit 1
fi
