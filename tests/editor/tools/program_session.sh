# What the program's tests share, sourced by them: a work folder, processes ended on every
# way out, a fresh home and configuration folder, a private JACK dummy server, the window-
# manager atoms a bare virtual display lacks, and closing the program as a user does.
# The sourcing script sets `atoms` (the atom holder) before calling start_window_manager_atoms.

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
mkdir -p "$HOME" "$XDG_CONFIG_HOME"

# A private JACK server, so parallel runs never meet.
export JACK_DEFAULT_SERVER="zemblor-test-$$"
launch_jack() {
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

start_jack() {
    launch_jack && return 0

    # JACK lists its servers in a registry in shared memory, and a server that was killed
    # outright stays listed; after a few of those the registry is full. When no JACK server
    # runs on the machine at all, every entry is stale.
    if grep -q "Too many servers" "$work/jackd.log" && ! pgrep -x jackd > /dev/null; then
        echo "note: clearing JACK's registry of servers that are no longer running"
        rm -f /dev/shm/jack-shm-registry
        launch_jack && return 0
    fi
    fail "the JACK dummy server did not start"
}

start_window_manager_atoms() {
    "$atoms" > "$work/atoms.out" 2> "$work/atoms.log" &
    pids+=($!)
    for _ in $(seq 50); do
        grep -q ready "$work/atoms.out" 2>/dev/null && return 0
        sleep 0.1
    done
}

# Clicks the close button at the right end of the window's own title bar, as a user does,
# again every 3 seconds while the window stays open (a click that came before the program
# took input), and requires the program to quit with status 0 within 40 seconds.
close_program() {
    local window="$1" pid="$2"
    eval "$(xdotool getwindowgeometry --shell "$window")"

    local tenths=0
    while kill -0 "$pid" 2>/dev/null && [ "$tenths" -lt 400 ]; do
        if [ $((tenths % 30)) -eq 0 ] && xdotool getwindowname "$window" > /dev/null 2>&1; then
            xdotool mousemove --window "$window" $((WIDTH - 14)) 12 click 1 2> /dev/null
        fi
        sleep 0.1
        tenths=$((tenths + 1))
    done

    if kill -0 "$pid" 2>/dev/null; then
        xdotool getwindowname "$window" > /dev/null 2>&1 \
            && fail "the program's window stayed open when its close button was clicked" \
            || fail "the program did not quit within 40 seconds of its window closing"
    fi

    wait "$pid"
    local status=$?
    [ "$status" -eq 0 ] || fail "the program exited with status $status"
}
