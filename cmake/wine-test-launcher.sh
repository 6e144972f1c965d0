#!/usr/bin/env bash
# Runs one test program under Wine for ctest (the build's CROSSCOMPILING_EMULATOR, with the
# wine the toolchain file found).
#
# Now and then Wine 8 ends within a few milliseconds with a failure status before the
# program runs at all: nothing on either stream, where every test program prints
# GoogleTest's "Running main()" first. That start, and only that one, is made once more,
# and said on stderr; with QV_WINE_RERUN_LOG set, a line for it is added to that file. A
# program that printed anything, on either stream, ran and is never run again, whatever
# its result.
#
# Both streams pass through as they come, so when ctest's time-out ends a hung program,
# what it printed last (the test that hung) is in ctest's output.
#   wine-test-launcher.sh WINE PROGRAM [ARGUMENTS...]
wine="$1"
shift
seen="$(mktemp -d)"
trap 'rm -rf "$seen"' EXIT
mkfifo "$seen/out.fifo" "$seen/err.fifo"
for attempt in 1 2; do
    # Each stream goes on through a tee that keeps a copy; both copies are complete
    # once their tees have ended.
    tee "$seen/out" <"$seen/out.fifo" &
    out_copy=$!
    tee "$seen/err" <"$seen/err.fifo" >&2 &
    err_copy=$!
    "$wine" "$@" >"$seen/out.fifo" 2>"$seen/err.fifo"
    status=$?
    wait "$out_copy" "$err_copy"
    if [ "$status" -eq 0 ] || [ -s "$seen/out" ] || [ -s "$seen/err" ] || [ "$attempt" -eq 2 ]; then
        exit "$status"
    fi
    echo "wine-test-launcher: $wine ended with status $status before $1 printed anything; starting it again" >&2
    if [ -n "${QV_WINE_RERUN_LOG:-}" ]; then
        echo "$* (status $status)" >>"$QV_WINE_RERUN_LOG"
    fi
done
