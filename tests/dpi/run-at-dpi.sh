#!/usr/bin/env bash
# Runs the layout test program at one display scale: in its own copy of the test prefix
# whose LogPixels is set to that DPI, under its own wineserver, so the shared prefix
# never changes scale, not even when a run dies halfway.
#   run-at-dpi.sh DPI TEST_EXE [gtest arguments...]
# Needs WINEPREFIX (the test prefix, as scripts/common.sh's setup_wine sets it) and DISPLAY.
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
# The scale goes into the copy's registry files.
copy_wineprefix "$base" "$prefix"
trap stop_server EXIT

export WINEPREFIX="$prefix"
# Wine takes the scale from both places; a running server would keep the old one.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    </dev/null >/dev/null 2>&1
wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
    /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
WINEPREFIX="$prefix" wineserver -k </dev/null >/dev/null 2>&1 || true
WINEPREFIX="$prefix" wineserver -w </dev/null >/dev/null 2>&1 || true
wineserver -p </dev/null >/dev/null 2>&1

QV_TEST_DPI="$dpi" wine "$exe" "$@"
