#!/usr/bin/env bash
# The README's run command as a fresh machine has it (LANG=C, no display): the tool
# shows, its warnings are answered, it writes both files. And when its window can
# never appear, one line, exit 1, and the game folder's files as they were.
set -euo pipefail
source "$(dirname "$0")/../common.sh"
source "$(dirname "$0")/headless.bash"
cd "$ROOT"

work="$(mktemp -d)"
trap 'rm -rf "$work" "$DEFAULTS"' EXIT

log "scripts/run under LANG=C without a display"
mkdir -p "$work/first/system"
run_headless "$work/first" QV_SCREENSHOT="$work/first.png" || fail "scripts/run exited with $?"
expect_first_start "$work/first" "$work/first.png"

# Crafted files that no run of the tool would write back unchanged.
seed_files() {
    mkdir -p "$1/system"
    head -c 192 /dev/urandom >"$1/system/config.dat"
    printf '\xe3\x03\x00\x00\x01\x02\x03\x04' >"$1/system/config2.dat"
    cp -p "$1/system/config.dat" "$1/system/config2.dat" "$work/"
}

# Each way the window cannot appear, from a folder without files and from one with them.
check_no_window() {
    local what="$1" expected="$2"
    shift 2
    for files in none crafted; do
        local game="$work/$what-$files"
        mkdir -p "$game/system"
        if [ "$files" = crafted ]; then seed_files "$game"; fi
        local status=0
        "$@" "$game" >/dev/null 2>"$work/err" || status=$?
        [ "$status" -eq 1 ] || fail "$what: exit status $status, not 1"
        [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what: not one line: $(cat "$work/err")"
        grep -q "$expected" "$work/err" || fail "$what: '$expected' not in: $(cat "$work/err")"
        if [ "$files" = none ]; then
            # The folder's lock file, which the window takes while it reads, is made
            # once and left there; no settings file may be.
            local left
            left="$(ls -A "$game/system" | grep -vx 'quorvel-cfg.lock' || true)"
            [ -z "$left" ] || fail "$what: files left behind: $left"
        else
            cmp "$work/config.dat" "$game/system/config.dat" || fail "$what: config.dat changed"
            cmp "$work/config2.dat" "$game/system/config2.dat" || fail "$what: config2.dat changed"
        fi
    done
}

log "scripts/run with a display that is gone"
gone=77
while [ -e "/tmp/.X11-unix/X$gone" ] || [ -e "/tmp/.X$gone-lock" ]; do gone=$((gone + 1)); done
gone_display() { env DISPLAY=":$gone" LANG=C bash "$ROOT/scripts/run" "$1"; }
check_no_window display-gone "cannot open the X display ':$gone'" gone_display

log "scripts/run when Wine has no graphics driver: the tool runs, its window never shows"
no_driver() { run_headless "$1" WINEDLLOVERRIDES=winex11.drv=d; }
check_no_window no-driver "window did not appear" no_driver

log "headless run checks passed"
