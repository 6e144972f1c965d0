#!/usr/bin/env bash
# The settings pair through a kill and a power cut: every save (quorvel-cfg set and
# import, the window's close save) killed at each of its calls in turn
# (tests/crash/crash_points.py), and every folder a power cut during it may leave
# (tests/crash/crash_states.py); after each, our readers must see the old pair or the
# new one and one more save must leave a whole pair. README, "Crash checks".
#
# QV_CRASH_EXPECT: "clean" (the default) fails this step on any anomaly; "finds" only
# reports, for a branch whose save is known to tear.
set -euo pipefail
source "$(dirname "$0")/../common.sh"
cd "$ROOT"

EXPECT="${QV_CRASH_EXPECT:-clean}"

cmake --build --preset native -j "${QV_JOBS:-$(nproc)}" --target quorvel-cfg qv_history_window

status=0
log "crash points: a SIGKILL at each call of each save"
python3 tests/crash/crash_points.py || status=1
# Writes cut every 8 bytes, not only at 512-byte sectors: a disk that tears smaller
# pieces must not make a record cut short read as whole (the states at 512 are among
# them).
log "crash states: each folder a power cut may leave"
python3 tests/crash/crash_states.py --sector 8 || status=1
if [ "$EXPECT" = clean ]; then
    exit "$status"
fi
if [ "$status" -eq 0 ]; then
    log "crash checks: no anomaly"
else
    log "crash checks: anomalies found; reported only (QV_CRASH_EXPECT=$EXPECT)"
fi
