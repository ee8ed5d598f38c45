#!/usr/bin/env bash
# The Windows x64 build and its tests: cross-builds build-windows/ with MinGW-w64 (the
# two-channel lanes as MSVC compiles them) and runs every test suite under Wine, in a
# Wine prefix and home folder of its own on a virtual display; then starts the program
# twice and checks that its window appears and that it quits when closed. Exits non-zero
# when anything fails. Called by scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

tree=build-windows
closer="$PWD/$tree/host-tools/close_window"
jobs="${ZEMBLOR_JOBS:-$(nproc)}"

if [ "${1:-}" != --on-display ]; then
    bash scripts/setup.sh
    ZEMBLOR_JOBS="$jobs" bash scripts/windows-deps.sh "$tree/deps"
    cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake" \
        -DZEMBLOR_PLAIN_STEREO_LANES=ON --no-warn-unused-cli
    cmake --build "$tree" --parallel "$jobs"
    # The Linux tool that closes the program's window under X11, as the Linux test does.
    mkdir -p "$tree/host-tools"
    c++ -std=c++17 -O1 tests/plugin/CloseWindow.cpp -lX11 -o "$tree/host-tools/close_window"
    # Always a private display: message-thread tests need one under Wine, and Wine's
    # windows must not appear on a desktop the run happens to have.
    # A screen larger than the largest editor (2045 x 992 at scale 1.6): Wine keeps windows
    # on screen, so a window the tests move to put a point under the pointer must fit.
    exec xvfb-run -a -s "-screen 0 3840x2160x24 -noreset" bash "$0" --on-display
fi

wine_root="$PWD/$tree/wine"
rm -rf "$wine_root"
mkdir -p "$wine_root/home" "$wine_root/prefix"
# The home folder too: Wine maps the Music folder and the recycle bin onto it.
export HOME="$wine_root/home" WINEPREFIX="$wine_root/prefix" WINEARCH=win64
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# A persistent server and Wine's services from the start: otherwise each test process
# ends only once the server of its own start-up has timed out, and CTest waits minutes.
wineserver -p
trap 'wineserver -k || true' EXIT
wine wineboot -i >/dev/null 2>&1
# A crash prints its backtrace to the log instead of waiting on a dialog.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
# The display has no window manager: Wine then places, activates and focuses its windows
# itself, as Windows does, instead of waiting up to 2 s on each for a manager's reply.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1

failures=()
rm -f "$tree/Testing/Temporary/LastTestsFailed.log"
# A Wine test process now and then passes and then does not exit (it waits in Wine's
# process shutdown), until CTest's timeout. A timed-out test runs once more;
# a failed one never does.
ctest --test-dir "$tree" --output-on-failure --parallel "$jobs" --timeout 120 --repeat after-timeout:2 \
    || failures+=("windows tests")

program="$tree/Zemblor_artefacts/Release/Standalone/Zemblor.exe"
# Without address-space randomisation where the system allows it, as the toolchain runs
# the tests: Wine now and then fails to start a process otherwise.
wine_command=("$(command -v wine)")
if setarch "$(uname -m)" -R true 2>/dev/null; then
    wine_command=("$(command -v setarch)" "$(uname -m)" -R "${wine_command[@]}")
fi

# Starts the program, waits for its window, closes it as a window manager's close button
# does and waits for it to end cleanly. 0 when it did; 2 when it crashed before its window
# appeared; 1 for any other failure, a crash later on included (Wine reports a crashed
# program's exit status as 0, so its crash report in the log decides).
start_program() {
    local log="$wine_root/program-$1.log" status=0
    "$closer" Zemblor 90 "${wine_command[@]}" "$program" >"$log" 2>&1 || status=$?
    if [ "$status" = 0 ] && ! grep -q '^wine: Unhandled' "$log"; then
        echo "The program showed its window and quit (start $1)."
        return 0
    fi
    grep -v '^ALSA lib' "$log" || true
    if grep -q '^wine: Unhandled' "$log" && ! grep -q '^asked window' "$log"; then
        return 2
    fi
    return 1
}

for start in 1 2; do
    status=0
    start_program "$start" || status=$?
    if [ "$status" = 2 ]; then
        # Wine's doing: JUCE 7.0.5's VBlankDispatcher::reconfigureDisplays uses the DXGI
        # factory without checking that CreateDXGIFactory succeeded, which under Wine it
        # now and then does not. A crash before the window appears gets one more start.
        echo "The program crashed on start under Wine; starting it once more."
        status=0
        start_program "$start-again" || status=$?
    fi
    [ "$status" = 0 ] || failures+=("windows program start $start")
done

if [ ${#failures[@]} -gt 0 ]; then
    echo "== failed: ${failures[*]}"
    failed_log="$tree/Testing/Temporary/LastTestsFailed.log"
    [ -s "$failed_log" ] && cat "$failed_log"
    exit 1
fi
echo "== windows: all tests passed"
