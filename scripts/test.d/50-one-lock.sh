#!/usr/bin/env bash
# One lock for every way of reaching a game folder: a held writer and a second
# writer that reach the folder through a symbolic link or the real path, as C: or
# Z:, from two Wine prefixes, natively or as the Windows program; both changes
# must survive (tests/cli/lock_table.py). Then the window's close on a full disk
# (a small file system, mounted as root, for tests/app's Program test).
set -euo pipefail
source "$(dirname "$0")/../common.sh"
cd "$ROOT"

work="$(mktemp -d)"
prefix2="$work/prefix2"
small="$work/small"
trap 'umount "$small" 2>/dev/null || true; WINEPREFIX="$prefix2" wineserver -k </dev/null >/dev/null 2>&1 || true; stop_wine; stop_display; rm -rf "$work"' EXIT

setup_wine
log "a second Wine prefix"
make_wineprefix "$prefix2"
WINEPREFIX="$prefix2" wineserver -p </dev/null >/dev/null 2>&1 || true
WINEPREFIX="$prefix2" wine cmd /c exit </dev/null >/dev/null 2>&1 || true

log "one lock: held writer x second writer"
python3 tests/cli/lock_table.py "$ROOT" "$prefix2" "$work"

log "the lock file in odd states, a file-size limit, a full disk behind a link"
python3 tests/cli/lock_file_table.py "$ROOT" "$work"

log "the window's close on a full disk"
mkdir -p "$small"
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=64k tmpfs "$small" 2>/dev/null; then
    start_display
    QV_SMALL_DISK="$small" ctest --test-dir build/windows -R 'Program\.ACloseOnAFullDisk' \
        --output-on-failure --no-tests=error
    umount "$small"
else
    log "skipped: no small file system can be mounted here"
fi
