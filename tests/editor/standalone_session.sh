#!/usr/bin/env bash
# The program tried as a new user would, twice in a row, on JACK's dummy backend under a
# virtual display:
#   1. started with the README's run command and no settings: it shows its window, runs on
#      JACK and, closed with its window's close button, quits cleanly and writes
#      "Standalone.settings" beside the preferences;
#   2. with the input unmuted and the board's Output at -12 dB in those settings (what the
#      Settings dialog and the board would leave there), started again: a test tone fed
#      into its input comes back 12 dB down, so the state was restored and the signal is
#      processed, and closing it keeps that state.
# Usage: standalone_session.sh <source folder> <build folder> <atom holder> <screenshot folder>
set -uo pipefail

root="$1"
build="$2"
atoms="$3"
screenshots="$4"
tools="$(cd "$(dirname "$0")" && pwd)/tools"

# A virtual display of its own, so nothing here can hold up windows of other tests that
# share the caller's display.
if [ -z "${ZEMBLOR_SESSION_DISPLAY:-}" ]; then
    ZEMBLOR_SESSION_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi

work="$(mktemp -d)"
pids=()

cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log; do
        [ -f "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }
    done
    exit 1
}

# Never the real home folder: the program keeps its settings under the user's
# configuration folder.
export HOME="$work/home"
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$screenshots"
settings="$XDG_CONFIG_HOME/Orvo Lumet/Zemblor/Standalone.settings"

# A private JACK server, so parallel runs never meet.
export JACK_DEFAULT_SERVER="zemblor-test-$$"
start_jack() {
    jackd --no-realtime --name "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 &
    local jack_pid=$!
    pids+=("$jack_pid")

    for _ in $(seq 100); do
        jack_lsp > /dev/null 2>&1 && return 0
        kill -0 "$jack_pid" 2>/dev/null || break
        sleep 0.1
    done
    jack_lsp > /dev/null 2>&1
}

if ! start_jack; then
    # JACK lists its servers in a registry in shared memory, and a server that was killed
    # outright stays listed; after a few of those the registry is full. When no JACK server
    # runs on the machine at all, every entry is stale.
    if grep -q "Too many servers" "$work/jackd.log" && ! pgrep -x jackd > /dev/null; then
        echo "note: clearing JACK's registry of servers that are no longer running"
        rm -f /dev/shm/jack-shm-registry
        start_jack || fail "the JACK dummy server did not start"
    else
        fail "the JACK dummy server did not start"
    fi
fi

"$atoms" > "$work/atoms.out" 2> "$work/atoms.log" &
pids+=($!)
for _ in $(seq 50); do
    grep -q ready "$work/atoms.out" 2>/dev/null && break
    sleep 0.1
done

program_pid=""
window=""

start_program() {
    local log="$1"
    ZEMBLOR_BUILD_DIR="$build" bash "$root/scripts/run.sh" > "$work/$log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")

    window="$(timeout 120 xdotool search --sync --onlyvisible --name '^Zemblor$' 2> /dev/null | head -n 1)"
    [ -n "$window" ] || fail "the program showed no window"

    for port in in_1 in_2 out_1 out_2; do
        for _ in $(seq 100); do
            jack_lsp | grep -qx "Zemblor:$port" && break
            sleep 0.1
        done
        jack_lsp | grep -qx "Zemblor:$port" || fail "the program has no JACK port $port"
    done
}

screenshot() {
    timeout 20 import -window "$window" "$screenshots/$1.png" 2> /dev/null || echo "note: no screenshot $1"
}

close_program() {
    # The close button at the right end of the window's own title bar, as a user clicks it.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --window "$window" $((WIDTH - 14)) 12 click 1

    for _ in $(seq 200); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$program_pid" 2>/dev/null && fail "the program did not quit when its window was closed"

    wait "$program_pid"
    local status=$?
    [ "$status" -eq 0 ] || fail "the program exited with status $status"
}

# 1. A new user.
[ -e "$settings" ] && fail "settings exist before the first start"
start_program first.log
screenshot standalone-first
close_program

[ -f "$settings" ] || fail "no settings file at $settings"
python3 "$tools/standalone_settings.py" "$settings" has filterState || fail "the processor state was not saved"
python3 "$tools/standalone_settings.py" "$settings" has shouldMuteInput || fail "the audio settings were not saved"
python3 "$tools/standalone_settings.py" "$settings" check-parameter Output 0 || fail "a new board should have its Output at 0 dB"
[ -e "$HOME/Orvo Lumet" ] && fail "settings were written into the home folder"

# 2. Unmuted input, Output at -12 dB.
python3 "$tools/standalone_settings.py" "$settings" set shouldMuteInput 0 || fail "could not edit the settings"
python3 "$tools/standalone_settings.py" "$settings" set-parameter Output -12 || fail "could not edit the state"

start_program second.log

jack_simple_client > "$work/source.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    jack_lsp | grep -qx "jack_simple_client:output1" && break
    sleep 0.1
done
jack_connect jack_simple_client:output1 Zemblor:in_1 || fail "could not connect the test source"
jack_connect jack_simple_client:output2 Zemblor:in_2 || fail "could not connect the test source"
sleep 0.5

timeout 30 jack_rec -f "$work/recording.wav" -d 2 -b 16 jack_simple_client:output1 Zemblor:out_1 > "$work/rec.log" 2>&1 \
    || fail "could not record the program's output"
python3 "$tools/compare_recording.py" "$work/recording.wav" -12 1.0 || fail "the output is not the processed input"

screenshot standalone-second
close_program

python3 "$tools/standalone_settings.py" "$settings" check-parameter Output -12 || fail "the restored state was not kept"

echo "the program ran on JACK, processed its input, kept its settings and quit cleanly twice"
