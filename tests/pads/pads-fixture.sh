#!/usr/bin/env bash
# The prefix the pad tests run in: a copy of the test prefix whose wineserver, and the
# services it starts (winebus.sys among them), find the SDL stand-in before the real SDL.
#   pads-fixture.sh start PREFIX FIFO STANDIN_DIR PROBE_EXE HOLDER_EXE
#   pads-fixture.sh stop PREFIX FIFO
# Needs WINEPREFIX (the test prefix, as scripts/common.sh's setup_wine sets it) and DISPLAY.
set -euo pipefail
source "$(dirname "$0")/../../scripts/common.sh"
action="$1"
# Absolute: the services that use them run in another folder.
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
prefix="$(absolute "$2")"
fifo="$(absolute "$3")"

stop_server() { WINEPREFIX="$prefix" wineserver -k </dev/null >/dev/null 2>&1 || true; }

if [ "$action" = stop ]; then
    stop_server
    rm -f "$fifo"
    exit 0
fi

standin_dir="$(cd "$4" && pwd)"
probe="$5"
holder="$6"
base="${WINEPREFIX:?set WINEPREFIX to the test prefix}"
stop_server
copy_wineprefix "$base" "$prefix"
rm -f "$fifo"
mkfifo "$fifo"

export WINEPREFIX="$prefix"
# The server and the services inherit these when they start, so they must be set now,
# with no server running: winebus looks for libSDL2-2.0.so.0 when the services start.
export LD_LIBRARY_PATH="$standin_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export QV_PAD_FIFO="$fifo" QV_PAD_COUNT=6
# One more than the pad window offers, so that a test can press button 13 (14 or more
# would make Wine take it for an Xbox-style pad and renumber the buttons).
export QV_PAD_BUTTONS=13
wineserver -p </dev/null >/dev/null 2>&1
# The services start with the first program and live on; they must not inherit the
# output that ctest waits on to close.
wine cmd /c exit </dev/null >/dev/null 2>&1
# The prefix's desktop stays for the whole run, as the test prefix's does; its holder
# ends with this prefix's server at stop. Taken now, while the desktop process that cmd
# started (holding none of ctest's pipes) is there: one that a later program started
# would hold that program's output open for as long as the desktop stays.
bash "$(dirname "$0")/../../cmake/wine-desktop-holder.sh" start "$prefix/desktop-held" wine "$holder"
# The pads come some seconds after the first process starts, and winmm looks again only
# every 2 s.
wine "$probe" wait 6 60 </dev/null
# The first command a fresh pad got was once seen to arrive without its button: move
# each pad once first, so that every press the tests make arrives as one. A write into the FIFO waits only
# while nobody reads it; the time-out ends that wait should the stand-in not run.
for pad in 1 2 3 4 5 6; do
    timeout 5 bash -c "echo 'a $pad 1 0' >'$fifo'"
done
sleep 1
wine "$probe" wait 6 5 </dev/null
