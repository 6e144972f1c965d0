#!/usr/bin/env bash
# Runs the layout test program at one display scale: in its own copy of the test prefix
# whose LogPixels is set to that DPI, under its own wineserver and on its own X display, so
# the shared prefix never changes scale, not even when a run dies halfway, and runs at
# other scales and the other Windows tests can go on beside it.
#   run-at-dpi.sh DPI TEST_EXE [gtest arguments...]
# Needs WINEPREFIX (the test prefix, as scripts/common.sh's setup_wine sets it).
set -euo pipefail
source "$(dirname "$0")/../../scripts/common.sh"
dpi="$1"
exe="$2"
shift 2
base="${WINEPREFIX:?set WINEPREFIX to the test prefix}"
# Named after the prefix it copies, so that copies of two prefixes never meet.
prefix="$(cd "$(dirname "$exe")" && pwd)/$(basename "$base")-dpi$dpi"

stop_server() { WINEPREFIX="$prefix" wineserver -k </dev/null >/dev/null 2>&1 || true; }
stop_server
copy_wineprefix "$base" "$prefix"
# Wine takes the scale from both keys when its server starts; written into the copy's
# registry files while no server has them.
python3 "$(dirname "$0")/set-logpixels.py" "$prefix" "$dpi"
trap 'stop_server; stop_display' EXIT
QV_PRIVATE_DISPLAY=1 start_display

export WINEPREFIX="$prefix"
wineserver -p </dev/null >/dev/null 2>&1
QV_TEST_DPI="$dpi" wine "$exe" "$@"
