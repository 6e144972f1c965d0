#!/usr/bin/env bash
# Runs one test program under Wine for ctest (the build's CROSSCOMPILING_EMULATOR).
#
# Now and then Wine 8 ends within a few milliseconds with a failure status before the
# program runs at all: nothing on either stream, where every test program prints
# GoogleTest's "Running main()" first. That start, and only that one, is made once more,
# and said on stderr. A program that ran is never run again, whatever its result.
#   wine-test-launcher.sh PROGRAM [ARGUMENTS...]
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
for attempt in 1 2; do
    wine "$@" >"$out"
    status=$?
    if [ "$status" -eq 0 ] || [ -s "$out" ] || [ "$attempt" -eq 2 ]; then
        cat "$out"
        exit "$status"
    fi
    echo "wine-test-launcher: wine ended with status $status before $1 printed anything; starting it again" >&2
done
