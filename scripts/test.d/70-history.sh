#!/usr/bin/env bash
# The history checker for a minute (tests/history/history_check.py): quorvel-cfg runs,
# window sessions and faults at once, each history checked against the settings pair's
# model; a failure prints its seed and shortest history. Longer runs: README, "History
# checker".
#
# QV_HISTORY_EXPECT: "clean" (the default) fails this step on any anomaly; "finds"
# only reports, for a branch that still has a fault the checker finds. Every fault
# kind is injected. QV_HISTORY_ARGS adds options (say, --faults to leave one out, or
# --seed N to repeat a history).
set -euo pipefail
source "$(dirname "$0")/../common.sh"
cd "$ROOT"

EXPECT="${QV_HISTORY_EXPECT:-clean}"
SECONDS_TO_RUN="${QV_HISTORY_SECONDS:-60}"

cmake --build --preset native -j "${QV_JOBS:-$(nproc)}" \
    --target quorvel-cfg qv_history_window qv_history_slow_write

status=0
# shellcheck disable=SC2086 # the options are words
python3 tests/history/history_check.py --seconds "$SECONDS_TO_RUN" --shrink-seconds 30 \
    ${QV_HISTORY_ARGS:-} || status=$?
if [ "$EXPECT" = clean ]; then
    exit "$status"
fi
if [ "$status" -eq 0 ]; then
    log "history checker: no anomaly"
else
    log "history checker: anomalies found; reported only (QV_HISTORY_EXPECT=$EXPECT)"
fi
