#!/usr/bin/env bash
# The ctest fixture that keeps the test prefix's Wine desktop in place for the whole run
# (see tests/support/win/DesktopHolder.cpp for why).
#   wine-desktop-holder.sh start READY_FILE WINE HOLDER_EXE
#   wine-desktop-holder.sh stop READY_FILE
set -euo pipefail
action="$1" ready="$2"
if [ "$action" = stop ]; then
    rm -f "$ready"
    exit 0
fi
wine="$3" holder="$4"
rm -f "$ready"
# Detached, and holding none of ctest's pipes: it outlives this fixture test.
setsid "$wine" "$holder" "Z:${ready//\//\\}" </dev/null >/dev/null 2>&1 &
for _ in $(seq 600); do
    if [ -f "$ready" ]; then exit 0; fi
    kill -0 $! 2>/dev/null || break
    sleep 0.1
done
echo "wine-desktop-holder: $holder did not take the desktop" >&2
exit 1
