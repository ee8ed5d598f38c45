#!/usr/bin/env bash
# The program's start on a machine where every core is busy, on JACK's dummy backend:
#   1. several first starts in a row, each from a fresh settings folder under a virtual
#      display: each shows its window and quits cleanly when the window is closed;
#   2. a first start while the display's X server is not up yet, the server coming up once
#      the program waits for it: the window still appears and the program quits cleanly;
#   3. a start with no X server at all: a message saying so and exit status 1, no crash.
# A failed start prints the program's output; every wait is bounded.
# Usage: standalone_start.sh <program> <atom holder>
set -uo pipefail

program="$1"
atoms="$2"
tools="$(cd "$(dirname "$0")" && pwd)/tools"
starts=6

# A virtual display of its own, so nothing here can hold up windows of other tests that
# share the caller's display.
if [ -z "${ZEMBLOR_SESSION_DISPLAY:-}" ]; then
    ZEMBLOR_SESSION_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi

source "$tools/program_session.sh"

fail_start() {
    local log="$1"
    shift
    echo "FAIL: $*"
    echo "--- the program's output"
    cat "$work/$log"
    exit 1
}

# Every core busy, as on a loaded build machine. Each loop ends by itself should this
# script be killed before its clean-up runs.
for _ in $(seq "$(nproc)"); do
    timeout 100 bash -c 'while :; do :; done' &
    pids+=($!)
done

start_jack
start_window_manager_atoms

# A start from a fresh settings folder on the current display; sets program_pid.
start_fresh() {
    local log="$1"
    export XDG_CONFIG_HOME="$work/config-${log%.log}"
    mkdir -p "$XDG_CONFIG_HOME"
    "$program" > "$work/$log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
}

# Sets window to the program's window on the current display, waiting up to 30 seconds
# while the program runs.
wait_for_window() {
    local log="$1"
    for _ in $(seq 300); do
        window="$(xdotool search --onlyvisible --name '^Zemblor$' 2> /dev/null | head -n 1)"
        [ -n "$window" ] && return 0
        if ! kill -0 "$program_pid" 2>/dev/null; then
            wait "$program_pid"
            fail_start "$log" "the program ended with status $? before showing its window"
        fi
        sleep 0.1
    done
    fail_start "$log" "the program showed no window within 30 seconds"
}

# A display number that no server uses here.
unused_display() {
    local n=$((600 + RANDOM % 5000))
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do
        n=$((n + 1))
    done
    echo ":$n"
}

# 1. First starts in a row.
for i in $(seq "$starts"); do
    start_fresh "first-$i.log"
    wait_for_window "first-$i.log"
    close_program "$window" "$program_pid"
done

# 2. A first start before the X server is up: the server starts once the program says it
# waits for it.
shared_display="$DISPLAY"
export DISPLAY="$(unused_display)"
start_fresh late.log
for _ in $(seq 300); do
    grep -q "waiting for the X display" "$work/late.log" 2> /dev/null && break
    if ! kill -0 "$program_pid" 2>/dev/null; then
        wait "$program_pid"
        fail_start late.log "with no X server up yet the program ended with status $?"
    fi
    sleep 0.1
done
grep -q "waiting for the X display" "$work/late.log" || fail_start late.log "the program did not say it waits for the X server"

Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp > "$work/late-xvfb.log" 2>&1 &
late_server=$!
pids+=("$late_server")
wait_for_window late.log
close_program "$window" "$program_pid"
kill "$late_server"
wait "$late_server" 2> /dev/null
export DISPLAY="$shared_display"

# 3. No X server at all.
DISPLAY="$(unused_display)" XDG_CONFIG_HOME="$work/config-none" timeout 60 "$program" > "$work/none.log" 2>&1
status=$?
[ "$status" -eq 1 ] || fail_start none.log "with no X server the program ended with status $status, not 1"
grep -q "cannot show its window: could not connect to the X display" "$work/none.log" \
    || fail_start none.log "with no X server the program did not say why it cannot start"

echo "the program started $starts times in a row on a busy machine, after a late X server, and said why it cannot start without one"
