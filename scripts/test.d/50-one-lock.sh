#!/usr/bin/env bash
# One lock for every way of reaching a game folder: a held writer and a second
# writer that reach the folder through a symbolic link or the real path, as C: or
# Z:, from two Wine prefixes, natively or as the Windows program; both changes
# must survive (tests/cli/lock_table.py).
set -euo pipefail
source "$(dirname "$0")/../common.sh"
cd "$ROOT"

work="$(mktemp -d)"
prefix2="$work/prefix2"
trap 'WINEPREFIX="$prefix2" wineserver -k </dev/null >/dev/null 2>&1 || true; stop_wine; rm -rf "$work"' EXIT

setup_wine
log "a second Wine prefix"
make_wineprefix "$prefix2"
WINEPREFIX="$prefix2" wineserver -p </dev/null >/dev/null 2>&1 || true
WINEPREFIX="$prefix2" wine cmd /c exit </dev/null >/dev/null 2>&1 || true

log "one lock: held writer x second writer"
python3 tests/cli/lock_table.py "$ROOT" "$prefix2" "$work"

log "the lock file in odd states, a file-size limit, a full disk behind a link"
python3 tests/cli/lock_file_table.py "$ROOT" "$work"
