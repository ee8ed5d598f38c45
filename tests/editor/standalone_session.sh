#!/usr/bin/env bash
# The program tried as a new user would, twice in a row, on JACK's dummy backend under a
# virtual display:
#   1. started with the README's run command and no settings: it shows its window, runs on
#      JACK and, closed with its window's close button, quits cleanly and writes
#      "Standalone.settings" beside the preferences;
#   2. with the input unmuted, the board's Output at -12 dB and the window moved in those
#      settings (what the Settings dialog, the board and the user would leave there),
#      started again: the window is where it was left, a test tone fed into its input comes
#      back 12 dB down, so the state was restored and the signal is processed, and closing
#      it keeps that state.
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

source "$tools/program_session.sh"
mkdir -p "$screenshots"
settings="$XDG_CONFIG_HOME/Orvo Lumet/Zemblor/Standalone.settings"

start_jack
start_window_manager_atoms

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

# 1. A new user.
[ -e "$settings" ] && fail "settings exist before the first start"
start_program first.log
screenshot standalone-first
close_program "$window" "$program_pid"

[ -f "$settings" ] || fail "no settings file at $settings"
python3 "$tools/standalone_settings.py" "$settings" has filterState || fail "the processor state was not saved"
python3 "$tools/standalone_settings.py" "$settings" has shouldMuteInput || fail "the audio settings were not saved"
python3 "$tools/standalone_settings.py" "$settings" check-parameter Output 0 || fail "a new board should have its Output at 0 dB"
python3 "$tools/standalone_settings.py" "$settings" has windowX || fail "the window position was not saved"
[ -e "$HOME/Orvo Lumet" ] && fail "settings were written into the home folder"

# 2. Unmuted input, Output at -12 dB, the window near the top left corner.
python3 "$tools/standalone_settings.py" "$settings" set shouldMuteInput 0 || fail "could not edit the settings"
python3 "$tools/standalone_settings.py" "$settings" set-parameter Output -12 || fail "could not edit the state"
python3 "$tools/standalone_settings.py" "$settings" set windowX 100 || fail "could not edit the settings"
python3 "$tools/standalone_settings.py" "$settings" set windowY 80 || fail "could not edit the settings"

start_program second.log
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X,$Y" = "100,80" ] || fail "the window opened at $X,$Y, not where it was left (100,80)"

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
close_program "$window" "$program_pid"

python3 "$tools/standalone_settings.py" "$settings" check-parameter Output -12 || fail "the restored state was not kept"

echo "the program ran on JACK, processed its input, kept its settings and quit cleanly twice"
