#!/usr/bin/env bash
# runs beside the Windows tests
# The native test suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer; any report fails its test.
set -euo pipefail
source "$(dirname "$0")/../common.sh"
cd "$ROOT"

JOBS="${QV_JOBS:-$(nproc)}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

cmake --preset native-asan
cmake --build --preset native-asan -j "$JOBS"
ctest --preset native-asan -j "$JOBS" --no-tests=error
